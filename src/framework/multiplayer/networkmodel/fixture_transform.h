#pragma once

#include "framework/multiplayer/colliders/tagged_placement.h"
#include "framework/multiplayer/networkmodel/transform.h"

namespace Tessaro::NetworkModel {

/// A named, tagged fixed-point placement with child placements. Equal means equal raw values.
class FixtureTransform final : public Multiplayer::TaggedPlacement<FixtureTransform, Transform> {
public:
    static constexpr const char* TextName = "FixtureTransform";

    static void WriteTransform(const Velder::Ref<NetworkModel::Transform>& transform, IO::IWriter& writer) {
        TransformSerializer::Instance.Serialize(transform, writer);
    }
    static Velder::Ref<NetworkModel::Transform> ReadTransform(IO::IReader& reader) {
        return TransformParser::Instance.Parse(reader);
    }
};

} // namespace Tessaro::NetworkModel
