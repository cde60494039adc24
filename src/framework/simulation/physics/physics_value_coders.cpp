/*
 * Turns vectors, quaternions, matrices, rays and triangle indices into a byte stream and back,
 * either whole or as a difference against an earlier value. For a difference, Compare records one
 * flag per part, the flagged Serialize writes the parts whose flag is set, and the matching Parse
 * copies the old value and overwrites those same parts. Flags carry no index, so these steps must
 * visit the parts in the same order, and both sides must hold the same old value. Vectors and
 * quaternions share the templates in the unnamed namespace; matrices and rays build on the vector
 * coders.
 */
#include "framework/simulation/physics/physics_value_coders.h"

#include <array>
#include <cmath>

namespace Tessaro::Physics {

using Host::JMatrix;
using Host::JQuaternion;
using Host::JVector;
using Host::TriangleVertexIndices;
using IO::Bitset;
using IO::IReader;
using IO::IWriter;

// The matrix and ray coders reach the vector coders through these objects only inside their
// methods, so the order of these definitions does not matter to them.
JVectorSerializer JVectorSerializer::Instance;
JVectorParser JVectorParser::Instance;
JVectorShortSerializer JVectorShortSerializer::Instance;
JVectorShortParser JVectorShortParser::Instance;
JQuaternionSerializer JQuaternionSerializer::Instance;
JQuaternionParser JQuaternionParser::Instance;
JQuaternionShortSerializer JQuaternionShortSerializer::Instance;
JQuaternionShortParser JQuaternionShortParser::Instance;
JMatrixSerializer JMatrixSerializer::Instance;
JMatrixParser JMatrixParser::Instance;
RaySerializer RaySerializer::Instance;
RayParser RayParser::Instance;
TriangleVertexIndicesSerializer TriangleVertexIndicesSerializer::Instance;
TriangleVertexIndicesParser TriangleVertexIndicesParser::Instance;

namespace {

// Must be exceeded, per component: a move from 1 to 1.000005 is left out, one from 1 to 1.001 is
// flagged. Matrix rows, ray parts and triangle indices are flagged by plain inequality instead.
constexpr float Epsilon = 1e-5f;

// The stream holds no mark of which form was used, so a serializer and its parser must agree on
// this choice beforehand.
enum class Precision { Float, Short };

/// The float components of a vector or quaternion, in wire order.
template <class Value>
struct Components;

template <>
struct Components<JVector> {
    // This order fixes both the flag order and the byte order, and its length must equal the 3
    // that the vector parsers return from GetDirtyBitsSize.
    static constexpr std::array Members{&JVector::X, &JVector::Y, &JVector::Z};
};

template <>
struct Components<JQuaternion> {
    // W comes last, and the four entries match the 4 returned by the quaternion parsers.
    static constexpr std::array Members{&JQuaternion::X, &JQuaternion::Y, &JQuaternion::Z, &JQuaternion::W};
};

void WriteComponent(IWriter& writer, float value, Precision precision) {
    if (precision == Precision::Short) {
        writer.WriteShortFloat(value);
    } else {
        writer.Write(value);
    }
}

// Has to consume exactly what WriteComponent produced for the same precision, or later values in
// the stream are read from the wrong place.
float ReadComponent(IReader& reader, Precision precision) {
    return precision == Precision::Short ? reader.ReadShortFloat() : reader.ReadSingle();
}

template <class Value>
void WriteAll(const Value& value, IWriter& writer, Precision precision) {
    for (const auto member : Components<Value>::Members) {
        WriteComponent(writer, value.*member, precision);
    }
}

template <class Value>
void CompareComponents(const Value& newObj, const Value& oldObj, Bitset& dirty) {
    for (const auto member : Components<Value>::Members) {
        // Set is called for unchanged components too, since a flag is known only by its turn;
        // skipping one would shift the flags after it.
        dirty.Set(std::fabs(newObj.*member - oldObj.*member) > Epsilon);
    }
}

// Changed components go as their full new value, not as a delta. Old (1, 2, 3) and new (1, 5, 3)
// give the flags 0, 1, 0, so only 5 is written.
template <class Value>
void WriteFlagged(const Value& value, IWriter& writer, Bitset* dirty, Precision precision) {
    for (const auto member : Components<Value>::Members) {
        if (Bitset::NullOrGet(dirty)) {
            WriteComponent(writer, value.*member, precision);
        }
    }
}

template <class Value>
Value ReadAll(IReader& reader, Precision precision) {
    Value value;
    for (const auto member : Components<Value>::Members) {
        value.*member = ReadComponent(reader, precision);
    }
    return value;
}

template <class Value>
Value ReadFlagged(const Value& oldObj, IReader& reader, Bitset* dirty, Precision precision) {
    // Starting from the old value is what fills the unflagged components: with old (1, 2, 3) and
    // flags 0, 1, 0, reading 5 gives (1, 5, 3).
    Value value = oldObj;
    for (const auto member : Components<Value>::Members) {
        if (Bitset::NullOrGet(dirty)) {
            value.*member = ReadComponent(reader, precision);
        }
    }
    return value;
}

// Regroups the nine fields as three vectors so that the matrix coders can reuse the vector coders.
// FromRows undoes this and must keep the same field order.
std::array<JVector, 3> Rows(const JMatrix& matrix) {
    return {JVector{matrix.M11, matrix.M12, matrix.M13}, JVector{matrix.M21, matrix.M22, matrix.M23},
            JVector{matrix.M31, matrix.M32, matrix.M33}};
}

JMatrix FromRows(const std::array<JVector, 3>& rows) {
    return {rows[0].X, rows[0].Y, rows[0].Z, rows[1].X, rows[1].Y, rows[1].Z, rows[2].X, rows[2].Y, rows[2].Z};
}

constexpr std::array Indices{&TriangleVertexIndices::I0, &TriangleVertexIndices::I1, &TriangleVertexIndices::I2};

} // namespace

void JVectorSerializer::Serialize(const JVector& newObj, IWriter& writer) {
    WriteAll(newObj, writer, Precision::Float);
}

void JVectorSerializer::Compare(const JVector& newObj, const JVector& oldObj, Bitset& dirty) {
    CompareComponents(newObj, oldObj, dirty);
}

// The old vector is ignored because the flags already tell which components to send, and these are
// sent whole.
void JVectorSerializer::Serialize(const JVector& newObj, const JVector&, IWriter& writer, Bitset* dirty) {
    WriteFlagged(newObj, writer, dirty, Precision::Float);
}

JVector JVectorParser::Parse(IReader& reader) {
    return ReadAll<JVector>(reader, Precision::Float);
}

JVector JVectorParser::Parse(const JVector& oldObj, IReader& reader, Bitset* dirty) {
    return ReadFlagged(oldObj, reader, dirty, Precision::Float);
}

int JVectorParser::GetDirtyBitsSize(const JVector&) {
    return 3;
}

void JVectorShortSerializer::Serialize(const JVector& newObj, IWriter& writer) {
    WriteAll(newObj, writer, Precision::Short);
}

void JVectorShortSerializer::Compare(const JVector& newObj, const JVector& oldObj, Bitset& dirty) {
    CompareComponents(newObj, oldObj, dirty);
}

void JVectorShortSerializer::Serialize(const JVector& newObj, const JVector&, IWriter& writer, Bitset* dirty) {
    WriteFlagged(newObj, writer, dirty, Precision::Short);
}

JVector JVectorShortParser::Parse(IReader& reader) {
    return ReadAll<JVector>(reader, Precision::Short);
}

// Only flagged components pass through the short form; the others keep the exact value from
// oldObj.
JVector JVectorShortParser::Parse(const JVector& oldObj, IReader& reader, Bitset* dirty) {
    return ReadFlagged(oldObj, reader, dirty, Precision::Short);
}

int JVectorShortParser::GetDirtyBitsSize(const JVector&) {
    return 3;
}

void JQuaternionSerializer::Serialize(const JQuaternion& newObj, IWriter& writer) {
    WriteAll(newObj, writer, Precision::Float);
}

// Compares numbers, not rotations: (0, 0, 0, 1) and (0, 0, 0, -1) turn a vector alike, yet W
// differs by 2 and is flagged.
void JQuaternionSerializer::Compare(const JQuaternion& newObj, const JQuaternion& oldObj, Bitset& dirty) {
    CompareComponents(newObj, oldObj, dirty);
}

void JQuaternionSerializer::Serialize(const JQuaternion& newObj, const JQuaternion&, IWriter& writer, Bitset* dirty) {
    WriteFlagged(newObj, writer, dirty, Precision::Float);
}

JQuaternion JQuaternionParser::Parse(IReader& reader) {
    return ReadAll<JQuaternion>(reader, Precision::Float);
}

JQuaternion JQuaternionParser::Parse(const JQuaternion& oldObj, IReader& reader, Bitset* dirty) {
    return ReadFlagged(oldObj, reader, dirty, Precision::Float);
}

int JQuaternionParser::GetDirtyBitsSize(const JQuaternion&) {
    return 4;
}

void JQuaternionShortSerializer::Serialize(const JQuaternion& newObj, IWriter& writer) {
    WriteAll(newObj, writer, Precision::Short);
}

void JQuaternionShortSerializer::Compare(const JQuaternion& newObj, const JQuaternion& oldObj, Bitset& dirty) {
    CompareComponents(newObj, oldObj, dirty);
}

void JQuaternionShortSerializer::Serialize(const JQuaternion& newObj, const JQuaternion&, IWriter& writer,
                                           Bitset* dirty) {
    WriteFlagged(newObj, writer, dirty, Precision::Short);
}

// The quaternion is returned as read, without being scaled back to unit length after the loss of
// precision.
JQuaternion JQuaternionShortParser::Parse(IReader& reader) {
    return ReadAll<JQuaternion>(reader, Precision::Short);
}

JQuaternion JQuaternionShortParser::Parse(const JQuaternion& oldObj, IReader& reader, Bitset* dirty) {
    return ReadFlagged(oldObj, reader, dirty, Precision::Short);
}

int JQuaternionShortParser::GetDirtyBitsSize(const JQuaternion&) {
    return 4;
}

void JMatrixSerializer::Serialize(const JMatrix& newObj, IWriter& writer) {
    for (const JVector& row : Rows(newObj)) {
        JVectorSerializer::Instance.Serialize(row, writer);
    }
}

void JMatrixSerializer::Compare(const JMatrix& newObj, const JMatrix& oldObj, Bitset& dirty) {
    const auto newRows = Rows(newObj);
    const auto oldRows = Rows(oldObj);
    for (std::size_t row = 0; row < newRows.size(); ++row) {
        // Follows the vector type's own inequality, not the threshold that CompareComponents
        // applies.
        dirty.Set(newRows[row] != oldRows[row]);
    }
}

void JMatrixSerializer::Serialize(const JMatrix& newObj, const JMatrix& oldObj, IWriter& writer, Bitset* dirty) {
    const auto newRows = Rows(newObj);
    const auto oldRows = Rows(oldObj);
    for (std::size_t row = 0; row < newRows.size(); ++row) {
        if (Bitset::NullOrGet(dirty)) {
            // The old row is needed here, unlike in the vector coder, since a marked row is itself
            // sent as a difference.
            IO::DiffWriteSerializerExtensions::Serialize(JVectorSerializer::Instance, newRows[row], oldRows[row],
                                                         writer);
        }
    }
}

JMatrix JMatrixParser::Parse(IReader& reader) {
    std::array<JVector, 3> rows;
    for (JVector& row : rows) {
        row = JVectorParser::Instance.Parse(reader);
    }
    return FromRows(rows);
}

JMatrix JMatrixParser::Parse(const JMatrix& oldObj, IReader& reader, Bitset* dirty) {
    auto rows = Rows(oldObj);
    for (JVector& row : rows) {
        if (Bitset::NullOrGet(dirty)) {
            // The row serves first as the old value and then as the target, so a row without a
            // flag keeps what oldObj held.
            row = IO::DiffReadParserExtensions::Parse(JVectorParser::Instance, row, reader);
        }
    }
    return FromRows(rows);
}

int JMatrixParser::GetDirtyBitsSize(const JMatrix&) {
    return 3;
}

void RaySerializer::Serialize(const Ray& newObj, IWriter& writer) {
    JVectorSerializer::Instance.Serialize(newObj.Origin, writer);
    JVectorSerializer::Instance.Serialize(newObj.Direction(), writer);
    writer.Write(newObj.LayerMask);
}

void RaySerializer::Compare(const Ray& newObj, const Ray& oldObj, Bitset& dirty) {
    // The flagged Serialize and Parse test their flags in this same order; a swap in one of them
    // would pair flags with the wrong field.
    dirty.Set(newObj.Origin != oldObj.Origin);
    dirty.Set(newObj.Direction() != oldObj.Direction());
    dirty.Set(newObj.LayerMask != oldObj.LayerMask);
}

void RaySerializer::Serialize(const Ray& newObj, const Ray& oldObj, IWriter& writer, Bitset* dirty) {
    if (Bitset::NullOrGet(dirty)) {
        IO::DiffWriteSerializerExtensions::Serialize(JVectorSerializer::Instance, newObj.Origin, oldObj.Origin, writer);
    }
    if (Bitset::NullOrGet(dirty)) {
        IO::DiffWriteSerializerExtensions::Serialize(JVectorSerializer::Instance, newObj.Direction(),
                                                     oldObj.Direction(), writer);
    }
    if (Bitset::NullOrGet(dirty)) {
        writer.Write(newObj.LayerMask);
    }
}

Ray RayParser::Parse(IReader& reader) {
    const JVector origin = JVectorParser::Instance.Parse(reader);
    const JVector direction = JVectorParser::Instance.Parse(reader);
    const std::int32_t layerMask = reader.ReadInt32();
    return Ray(origin, direction, layerMask);
}

Ray RayParser::Parse(const Ray& oldObj, IReader& reader, Bitset* dirty) {
    Ray ray = oldObj;
    if (Bitset::NullOrGet(dirty)) {
        ray.Origin = IO::DiffReadParserExtensions::Parse(JVectorParser::Instance, ray.Origin, reader);
    }
    if (Bitset::NullOrGet(dirty)) {
        // Goes through the setter because a difference can mix old components with new ones, and
        // the stored direction has to be a unit vector.
        ray.SetDirection(IO::DiffReadParserExtensions::Parse(JVectorParser::Instance, ray.Direction(), reader));
    }
    if (Bitset::NullOrGet(dirty)) {
        ray.LayerMask = reader.ReadInt32();
    }
    return ray;
}

int RayParser::GetDirtyBitsSize(const Ray&) {
    return 3;
}

void TriangleVertexIndicesSerializer::Serialize(const TriangleVertexIndices& newObj, IWriter& writer) {
    for (const auto index : Indices) {
        // The cast fixes the width at 32 bits whatever the field's type, to match ReadInt32 in the
        // parser.
        writer.Write(static_cast<std::int32_t>(newObj.*index));
    }
}

void TriangleVertexIndicesSerializer::Compare(const TriangleVertexIndices& newObj, const TriangleVertexIndices& oldObj,
                                              Bitset& dirty) {
    for (const auto index : Indices) {
        dirty.Set(newObj.*index != oldObj.*index);
    }
}

void TriangleVertexIndicesSerializer::Serialize(const TriangleVertexIndices& newObj, const TriangleVertexIndices&,
                                                IWriter& writer, Bitset* dirty) {
    for (const auto index : Indices) {
        // A change from (4, 5, 6) to (4, 5, 9) gives the flags 0, 0, 1 and a single integer, 9.
        if (Bitset::NullOrGet(dirty)) {
            writer.Write(static_cast<std::int32_t>(newObj.*index));
        }
    }
}

TriangleVertexIndices TriangleVertexIndicesParser::Parse(IReader& reader) {
    TriangleVertexIndices triangle;
    for (const auto index : Indices) {
        triangle.*index = reader.ReadInt32();
    }
    return triangle;
}

TriangleVertexIndices TriangleVertexIndicesParser::Parse(const TriangleVertexIndices& oldObj, IReader& reader,
                                                         Bitset* dirty) {
    TriangleVertexIndices triangle = oldObj;
    for (const auto index : Indices) {
        if (Bitset::NullOrGet(dirty)) {
            triangle.*index = reader.ReadInt32();
        }
    }
    return triangle;
}

int TriangleVertexIndicesParser::GetDirtyBitsSize(const TriangleVertexIndices&) {
    return 3;
}

} // namespace Tessaro::Physics
