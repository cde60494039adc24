/*
 * Declares a serializer and parser pair for each physics value, with a whole form and a difference
 * form driven by a bitset. A sender calls Compare and then the flagged Serialize with the same two
 * values; a receiver passes its own copy of the old value to the flagged Parse, and
 * GetDirtyBitsSize tells how many flags belong to the value. Each class has one shared Instance,
 * and its using declaration keeps the base overloads of the same name visible, which the overrides
 * would otherwise hide. Pairs must not be mixed, as the stream does not say which coder wrote it.
 */
#pragma once

#include "framework/data/records/read_parser.h"
#include "framework/data/records/write_serializer.h"
#include "framework/simulation/physics/ray.h"

namespace Tessaro::Physics {

/// The wire forms of the physics values, each whole and as the parts that changed against an earlier value. Float
/// components count as changed only when they moved by more than 1e-5.

class JVectorSerializer final : public IO::IDiffWriteSerializer<Host::JVector> {
public:
    static JVectorSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Host::JVector& newObj, IO::IWriter& writer) override;
    // Adds three flags to dirty, for X, Y and Z in that order, whether or not anything changed.
    void Compare(const Host::JVector& newObj, const Host::JVector& oldObj, IO::Bitset& dirty) override;
    // Takes the flags in the order Compare set them and writes only the new values they mark;
    // three clear flags write nothing.
    void Serialize(const Host::JVector& newObj, const Host::JVector& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

class JVectorParser final : public IO::IDiffReadParser<Host::JVector> {
public:
    static JVectorParser Instance;

    using IDiffReadParser::Parse;
    Host::JVector Parse(IO::IReader& reader) override;
    // The old value must be the one the sender compared against, because unflagged components are
    // copied from it.
    Host::JVector Parse(const Host::JVector& oldObj, IO::IReader& reader, IO::Bitset* dirty) override;
    // Always 3, whatever the vector holds, so the count does not depend on the value being read.
    int GetDirtyBitsSize(const Host::JVector& obj) override;
};

/// Sends the components as short floats, at a resolution of 1/64.
class JVectorShortSerializer final : public IO::IDiffWriteSerializer<Host::JVector> {
public:
    static JVectorShortSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Host::JVector& newObj, IO::IWriter& writer) override;
    // Works on the unrounded values with the same threshold as the full form.
    void Compare(const Host::JVector& newObj, const Host::JVector& oldObj, IO::Bitset& dirty) override;
    void Serialize(const Host::JVector& newObj, const Host::JVector& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

// What comes back is the rounded value: 0.5 is 32/64 and survives, while 0.3 is no multiple of
// 1/64 and comes back only close.
class JVectorShortParser final : public IO::IDiffReadParser<Host::JVector> {
public:
    static JVectorShortParser Instance;

    using IDiffReadParser::Parse;
    Host::JVector Parse(IO::IReader& reader) override;
    Host::JVector Parse(const Host::JVector& oldObj, IO::IReader& reader, IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Host::JVector& obj) override;
};

// Treats the quaternion as four plain numbers, X, Y, Z and W, with no check or correction of its
// length.
class JQuaternionSerializer final : public IO::IDiffWriteSerializer<Host::JQuaternion> {
public:
    static JQuaternionSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Host::JQuaternion& newObj, IO::IWriter& writer) override;
    void Compare(const Host::JQuaternion& newObj, const Host::JQuaternion& oldObj, IO::Bitset& dirty) override;
    void Serialize(const Host::JQuaternion& newObj, const Host::JQuaternion& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

class JQuaternionParser final : public IO::IDiffReadParser<Host::JQuaternion> {
public:
    static JQuaternionParser Instance;

    using IDiffReadParser::Parse;
    Host::JQuaternion Parse(IO::IReader& reader) override;
    Host::JQuaternion Parse(const Host::JQuaternion& oldObj, IO::IReader& reader, IO::Bitset* dirty) override;
    // Always 4, one flag for each component.
    int GetDirtyBitsSize(const Host::JQuaternion& obj) override;
};

/// Sends the components as short floats, at a resolution of 1/64.
class JQuaternionShortSerializer final : public IO::IDiffWriteSerializer<Host::JQuaternion> {
public:
    static JQuaternionShortSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Host::JQuaternion& newObj, IO::IWriter& writer) override;
    void Compare(const Host::JQuaternion& newObj, const Host::JQuaternion& oldObj, IO::Bitset& dirty) override;
    void Serialize(const Host::JQuaternion& newObj, const Host::JQuaternion& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

class JQuaternionShortParser final : public IO::IDiffReadParser<Host::JQuaternion> {
public:
    static JQuaternionShortParser Instance;

    using IDiffReadParser::Parse;
    Host::JQuaternion Parse(IO::IReader& reader) override;
    Host::JQuaternion Parse(const Host::JQuaternion& oldObj, IO::IReader& reader, IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Host::JQuaternion& obj) override;
};

/// Row by row; a changed row goes as its own vector difference.
class JMatrixSerializer final : public IO::IDiffWriteSerializer<Host::JMatrix> {
public:
    static JMatrixSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Host::JMatrix& newObj, IO::IWriter& writer) override;
    // Marks whole rows: a change in a single field, such as M12, sets the first of the three
    // flags.
    void Compare(const Host::JMatrix& newObj, const Host::JMatrix& oldObj, IO::Bitset& dirty) override;
    // Uses oldObj, unlike the vector coder, as the base for each marked row.
    void Serialize(const Host::JMatrix& newObj, const Host::JMatrix& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

class JMatrixParser final : public IO::IDiffReadParser<Host::JMatrix> {
public:
    static JMatrixParser Instance;

    using IDiffReadParser::Parse;
    Host::JMatrix Parse(IO::IReader& reader) override;
    Host::JMatrix Parse(const Host::JMatrix& oldObj, IO::IReader& reader, IO::Bitset* dirty) override;
    // Three, one per row; whatever flags a row's own difference needs are not counted.
    int GetDirtyBitsSize(const Host::JMatrix& obj) override;
};

/// Origin and direction go as vector differences, the mask whole.
class RaySerializer final : public IO::IDiffWriteSerializer<Ray> {
public:
    static RaySerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Ray& newObj, IO::IWriter& writer) override;
    void Compare(const Ray& newObj, const Ray& oldObj, IO::Bitset& dirty) override;
    void Serialize(const Ray& newObj, const Ray& oldObj, IO::IWriter& writer, IO::Bitset* dirty) override;
};

/// Normalises every direction it reads.
class RayParser final : public IO::IDiffReadParser<Ray> {
public:
    static RayParser Instance;

    using IDiffReadParser::Parse;
    // The direction is normalised once more on arrival, so its last digits may differ from those
    // sent.
    Ray Parse(IO::IReader& reader) override;
    // An unflagged direction is copied from oldObj without being normalised again.
    Ray Parse(const Ray& oldObj, IO::IReader& reader, IO::Bitset* dirty) override;
    // Three: origin, direction and mask.
    int GetDirtyBitsSize(const Ray& obj) override;
};

// Indices are compared exactly, with no threshold, and sent as 32-bit integers.
class TriangleVertexIndicesSerializer final : public IO::IDiffWriteSerializer<Host::TriangleVertexIndices> {
public:
    static TriangleVertexIndicesSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Host::TriangleVertexIndices& newObj, IO::IWriter& writer) override;
    void Compare(const Host::TriangleVertexIndices& newObj, const Host::TriangleVertexIndices& oldObj,
                 IO::Bitset& dirty) override;
    // A changed index goes whole, so oldObj is not consulted.
    void Serialize(const Host::TriangleVertexIndices& newObj, const Host::TriangleVertexIndices& oldObj,
                   IO::IWriter& writer, IO::Bitset* dirty) override;
};

class TriangleVertexIndicesParser final : public IO::IDiffReadParser<Host::TriangleVertexIndices> {
public:
    static TriangleVertexIndicesParser Instance;

    using IDiffReadParser::Parse;
    Host::TriangleVertexIndices Parse(IO::IReader& reader) override;
    // Indices without a flag come from oldObj.
    Host::TriangleVertexIndices Parse(const Host::TriangleVertexIndices& oldObj, IO::IReader& reader,
                                      IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Host::TriangleVertexIndices& obj) override;
};

} // namespace Tessaro::Physics
