/*
 * Converts engine scene objects into the data that the multiplayer scene works with, and
 * navigation vectors into physics vectors and back. Colliders and exported transforms both take
 * their id from GetMultiplayerId, their tags from ExportTagsOf and their placement from the
 * ToMultiplayer overload for transforms. The engine objects passed in must not be null.
 */
#include "framework/multiplayer/views/velder_network_model_extensions.h"

#include "engine/render/colliders/collider.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/tags/export_configuration.h"
#include "framework/multiplayer/colliders/scene_collider.h"
#include "framework/multiplayer/colliders/scene_transform.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/simulation/navigation/nav_mesh_query.h"
#include "framework/simulation/physics/dynamics/collider_conversion.h"
#include "framework/simulation/physics/physics_value_extensions.h"

namespace Tessaro::Multiplayer {

using Velder::Make;
using Velder::Ref;

namespace {

// An object without export tags gets an empty set.
Utils::TagSet ExportTagsOf(const Ref<Velder::Transform>& t) {
    const auto tags = Exporter::ExportConfigurationExtensions::GetExportTags(t);
    return tags ? Utils::TagSet(*tags) : Utils::TagSet();
}

} // namespace

namespace VelderNetworkModelExtensions {

// A child with local scale 1 under a parent scaled by 2 gets scale 1 here, while its position is
// the one in the world.
Ref<Transform> ToMultiplayer(const Ref<Velder::Transform>& t) {
    return Make<Transform>(PhysicsModelExtensions::ToPhysics(t->Position()),
                           PhysicsModelExtensions::ToPhysics(t->Rotation()),
                           PhysicsModelExtensions::ToPhysics(t->LocalScale()));
}

Ref<SceneCollider> ToMultiplayer(const Ref<Velder::Collider>& c) {
    const auto collider = Make<SceneCollider>();
    collider->Id = GetMultiplayerId(*c);
    collider->TagsSet = ExportTagsOf(c->GetTransform());
    collider->Transform = ToMultiplayer(c->GetTransform());
    collider->Shape = PhysicsModelExtensions::ToPhysics(c);
    return collider;
}

Ref<SceneTransform> ToMultiplayerSceneTransform(const Ref<Velder::Transform>& t) {
    const auto sceneTransform = Make<SceneTransform>();
    sceneTransform->Id = GetMultiplayerId(*t);
    sceneTransform->TagsSet = ExportTagsOf(t);
    sceneTransform->Transform = ToMultiplayer(t);
    // The children become plain placements, with no id, tags or children of their own.
    for (const Ref<Velder::Transform>& child : t->Children()) {
        sceneTransform->Children.push_back(ToMultiplayer(child));
    }
    return sceneTransform;
}

std::string GetMultiplayerId(const Velder::Component& c) {
    // Components under one group share its name as their id, so ids need not be unique.
    if (const auto group = c.GetComponentInParent<Exporter::SceneExporterGroup>()) {
        return group->Name();
    }
    return c.Name();
}

} // namespace VelderNetworkModelExtensions

namespace MultiplayerModelExtensions {

Host::JVector ToPhysics(const Navigation::NavVector3& v) {
    // The axes keep their order and sign.
    return {v.X, v.Y, v.Z};
}

Navigation::NavVector3 ToPathfinding(const Host::JVector& v) {
    return {v.X, v.Y, v.Z};
}

} // namespace MultiplayerModelExtensions

namespace MultiplayerExtensionsBridge {

std::vector<Host::JVector> StraightPathToVectors(const Navigation::StraightPath& path) {
    std::vector<Host::JVector> points;
    // An empty path gives an empty vector.
    points.reserve(path.Vertices.size());
    for (const auto& vertex : path.Vertices) {
        points.push_back(MultiplayerModelExtensions::ToPhysics(vertex.Position));
    }
    return points;
}

} // namespace MultiplayerExtensionsBridge

} // namespace Tessaro::Multiplayer
