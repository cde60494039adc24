#pragma once

#include "framework/data/records/read_parser.h"
#include "framework/data/records/write_serializer.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Multiplayer {

/// The wire forms of a transform: position, rotation and scale, whole or as the parts that changed. The float pair
/// serves scene geometry; the network sends the short-float pair.

class TransformSerializer final : public IO::IDiffWriteSerializer<Velder::Ref<Transform>> {
public:
    static TransformSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Velder::Ref<Transform>& newObj, IO::IWriter& writer) override;
    void Compare(const Velder::Ref<Transform>& newObj, const Velder::Ref<Transform>& oldObj,
                 IO::Bitset& dirty) override;
    void Serialize(const Velder::Ref<Transform>& newObj, const Velder::Ref<Transform>& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

/// A difference is read into the given transform, which it returns.
class TransformParser final : public IO::IDiffReadParser<Velder::Ref<Transform>> {
public:
    static TransformParser Instance;

    using IDiffReadParser::Parse;
    Velder::Ref<Transform> Parse(IO::IReader& reader) override;
    Velder::Ref<Transform> Parse(const Velder::Ref<Transform>& obj, IO::IReader& reader, IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Velder::Ref<Transform>& obj) override;
};

class TransformShortSerializer final : public IO::IDiffWriteSerializer<Velder::Ref<Transform>> {
public:
    static TransformShortSerializer Instance;

    using IDiffWriteSerializer::Serialize;
    void Serialize(const Velder::Ref<Transform>& newObj, IO::IWriter& writer) override;
    void Compare(const Velder::Ref<Transform>& newObj, const Velder::Ref<Transform>& oldObj,
                 IO::Bitset& dirty) override;
    void Serialize(const Velder::Ref<Transform>& newObj, const Velder::Ref<Transform>& oldObj, IO::IWriter& writer,
                   IO::Bitset* dirty) override;
};

class TransformShortParser final : public IO::IDiffReadParser<Velder::Ref<Transform>> {
public:
    static TransformShortParser Instance;

    using IDiffReadParser::Parse;
    Velder::Ref<Transform> Parse(IO::IReader& reader) override;
    Velder::Ref<Transform> Parse(const Velder::Ref<Transform>& obj, IO::IReader& reader, IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Velder::Ref<Transform>& obj) override;
};

} // namespace Tessaro::Multiplayer
