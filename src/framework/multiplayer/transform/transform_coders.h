#pragma once

#include "framework/data/records/read_parser.h"
#include "framework/data/records/write_serializer.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Multiplayer {

/// Full floats for scene geometry; short floats, at 1/64, for the network.
enum class TransformPrecision { Float, Short };

/// Writes a transform's position, rotation and scale whole, or as the parts that changed.
template <TransformPrecision Precision>
class BasicTransformSerializer final : public IO::IDiffWriteSerializer<Velder::Ref<Transform>> {
public:
    static BasicTransformSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Velder::Ref<Transform>& newObj, IO::IWriter& writer) override;
    void Compare(const Velder::Ref<Transform>& newObj, const Velder::Ref<Transform>& oldObj,
                 IO::Bitset& dirty) override;
    void Serialize(const Velder::Ref<Transform>& newObj, const Velder::Ref<Transform>& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

/// Reads what the matching serializer writes; a difference is read into the given transform, which it returns.
template <TransformPrecision Precision>
class BasicTransformParser final : public IO::IDiffReadParser<Velder::Ref<Transform>> {
public:
    static BasicTransformParser Instance;

    using IDiffReadParser::Parse;
    Velder::Ref<Transform> Parse(IO::IReader& reader) override;
    Velder::Ref<Transform> Parse(const Velder::Ref<Transform>& obj, IO::IReader& reader, IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Velder::Ref<Transform>&) override { return 3; }
};

using TransformSerializer = BasicTransformSerializer<TransformPrecision::Float>;
using TransformParser = BasicTransformParser<TransformPrecision::Float>;
using TransformShortSerializer = BasicTransformSerializer<TransformPrecision::Short>;
using TransformShortParser = BasicTransformParser<TransformPrecision::Short>;

extern template class BasicTransformSerializer<TransformPrecision::Float>;
extern template class BasicTransformParser<TransformPrecision::Float>;
extern template class BasicTransformSerializer<TransformPrecision::Short>;
extern template class BasicTransformParser<TransformPrecision::Short>;

} // namespace Tessaro::Multiplayer
