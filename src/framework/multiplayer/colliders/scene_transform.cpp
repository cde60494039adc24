/*
 * Binds the scene transform's wire form to the shared transform serializer and parser, which
 * `TaggedPlacement` reaches through these two static methods when it writes or reads.
 */
#include "framework/multiplayer/colliders/scene_transform.h"

#include "framework/multiplayer/transform/transform_coders.h"

namespace Tessaro::Multiplayer {

void SceneTransform::WriteTransform(const Velder::Ref<Multiplayer::Transform>& transform, IO::IWriter& writer) {
    TransformSerializer::Instance.Serialize(transform, writer);
}

Velder::Ref<Multiplayer::Transform> SceneTransform::ReadTransform(IO::IReader& reader) {
    return TransformParser::Instance.Parse(reader);
}

} // namespace Tessaro::Multiplayer
