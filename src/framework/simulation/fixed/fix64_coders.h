#pragma once

#include "framework/data/records/read_parser.h"
#include "framework/data/records/write_serializer.h"
#include "framework/simulation/fixed/fix64_quaternion.h"

namespace Tessaro::FixedMath {

/// Writes a number as its raw 64-bit value, so that it reaches a peer without any loss.
class Fix64Serializer final : public IO::IWriteSerializer<Fix64> {
public:
    static Fix64Serializer Instance;

    void Serialize(const Fix64& newObj, IO::IWriter& writer) override;
};

/// Reads a number from its raw 64-bit value.
class Fix64Parser final : public IO::IReadParser<Fix64> {
public:
    static Fix64Parser Instance;

    Fix64 Parse(IO::IReader& reader) override;
};

/// Writes x, y and z as numbers.
class Fix64VectorSerializer final : public IO::IWriteSerializer<Fix64Vector> {
public:
    static Fix64VectorSerializer Instance;

    void Serialize(const Fix64Vector& newObj, IO::IWriter& writer) override;
};

class Fix64VectorParser final : public IO::IReadParser<Fix64Vector> {
public:
    static Fix64VectorParser Instance;

    Fix64Vector Parse(IO::IReader& reader) override;
};

/// Writes x, y, z and w as numbers.
class Fix64QuaternionSerializer final : public IO::IWriteSerializer<Fix64Quaternion> {
public:
    static Fix64QuaternionSerializer Instance;

    void Serialize(const Fix64Quaternion& newObj, IO::IWriter& writer) override;
};

class Fix64QuaternionParser final : public IO::IReadParser<Fix64Quaternion> {
public:
    static Fix64QuaternionParser Instance;

    Fix64Quaternion Parse(IO::IReader& reader) override;
};

} // namespace Tessaro::FixedMath
