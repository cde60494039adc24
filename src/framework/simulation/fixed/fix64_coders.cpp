/*
 * Converts fixed-point numbers, vectors and quaternions to and from a binary stream. The composite
 * coders go through the scalar ones component by component, so the raw 64-bit form is decided in a
 * single pair of methods. A parser must read in exactly the order its serializer writes.
 */
#include "framework/simulation/fixed/fix64_coders.h"

namespace Tessaro::FixedMath {

// The shared coders hold no state of their own, and they reach each other only when called, not
// while being constructed.
Fix64Serializer Fix64Serializer::Instance;
Fix64Parser Fix64Parser::Instance;
Fix64VectorSerializer Fix64VectorSerializer::Instance;
Fix64VectorParser Fix64VectorParser::Instance;
Fix64QuaternionSerializer Fix64QuaternionSerializer::Instance;
Fix64QuaternionParser Fix64QuaternionParser::Instance;

void Fix64Serializer::Serialize(const Fix64& newObj, IO::IWriter& writer) {
    // One half, for example, goes out as the integer 2147483648; Fix64Parser must read the same
    // width.
    writer.Write(newObj.RawValue());
}

Fix64 Fix64Parser::Parse(IO::IReader& reader) {
    return Fix64::FromRaw(reader.ReadInt64());
}

void Fix64VectorSerializer::Serialize(const Fix64Vector& newObj, IO::IWriter& writer) {
    Fix64Serializer::Instance.Serialize(newObj.x, writer);
    Fix64Serializer::Instance.Serialize(newObj.y, writer);
    Fix64Serializer::Instance.Serialize(newObj.z, writer);
}

Fix64Vector Fix64VectorParser::Parse(IO::IReader& reader) {
    // Separate statements fix the reading order to x, y, z.
    const Fix64 x = Fix64Parser::Instance.Parse(reader);
    const Fix64 y = Fix64Parser::Instance.Parse(reader);
    const Fix64 z = Fix64Parser::Instance.Parse(reader);
    return {x, y, z};
}

void Fix64QuaternionSerializer::Serialize(const Fix64Quaternion& newObj, IO::IWriter& writer) {
    Fix64Serializer::Instance.Serialize(newObj.x, writer);
    Fix64Serializer::Instance.Serialize(newObj.y, writer);
    Fix64Serializer::Instance.Serialize(newObj.z, writer);
    Fix64Serializer::Instance.Serialize(newObj.w, writer);
}

Fix64Quaternion Fix64QuaternionParser::Parse(IO::IReader& reader) {
    const Fix64 x = Fix64Parser::Instance.Parse(reader);
    const Fix64 y = Fix64Parser::Instance.Parse(reader);
    const Fix64 z = Fix64Parser::Instance.Parse(reader);
    // w comes last, as written. The components are taken as read, without normalizing.
    const Fix64 w = Fix64Parser::Instance.Parse(reader);
    return {x, y, z, w};
}

} // namespace Tessaro::FixedMath
