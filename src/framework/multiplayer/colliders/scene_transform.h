#pragma once

#include "framework/multiplayer/colliders/tagged_placement.h"
#include "framework/multiplayer/transform/transform.h"

namespace Tessaro::Multiplayer {

/// A placed transform of the scene with an ordered list of child transforms, in full floats on the wire. Equal means
/// within the transforms' tolerance.
class SceneTransform final : public TaggedPlacement<SceneTransform, Transform> {
public:
    static constexpr const char* TextName = "SceneTransform";

    static void WriteTransform(const Velder::Ref<Multiplayer::Transform>& transform, IO::IWriter& writer);
    static Velder::Ref<Multiplayer::Transform> ReadTransform(IO::IReader& reader);
};

} // namespace Tessaro::Multiplayer
