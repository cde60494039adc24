#pragma once

#include "engine/core/object.h"
#include "host/physics/j_vector.h"

#include <string>
#include <vector>

namespace Velder {
class Collider;
class Component;
class Transform;
} // namespace Velder

namespace Tessaro::Navigation {
struct NavVector3;
struct StraightPath;
} // namespace Tessaro::Navigation

namespace Tessaro::Multiplayer {

class SceneCollider;
class SceneTransform;
class Transform;

/// Scene data from the engine's scene: placements, colliders and exported transforms.
namespace VelderNetworkModelExtensions {

/// World position and rotation, local scale.
Velder::Ref<Transform> ToMultiplayer(const Velder::Ref<Velder::Transform>& t);
/// Throws `InvalidOperationException` for a collider whose shape has no physics form.
Velder::Ref<SceneCollider> ToMultiplayer(const Velder::Ref<Velder::Collider>& c);
/// The transform with its direct children only.
Velder::Ref<SceneTransform> ToMultiplayerSceneTransform(const Velder::Ref<Velder::Transform>& t);
/// The name of the nearest exporter group at or above the component's entity, else of the entity itself.
std::string GetMultiplayerId(const Velder::Component& c);

} // namespace VelderNetworkModelExtensions

/// Between the physics engine's vectors and the navigation mesh's.
namespace MultiplayerModelExtensions {

Host::JVector ToPhysics(const Navigation::NavVector3& v);
Navigation::NavVector3 ToPathfinding(const Host::JVector& v);

} // namespace MultiplayerModelExtensions

namespace MultiplayerExtensionsBridge {

/// The corner points of the path, in order.
std::vector<Host::JVector> StraightPathToVectors(const Navigation::StraightPath& path);

} // namespace MultiplayerExtensionsBridge

} // namespace Tessaro::Multiplayer
