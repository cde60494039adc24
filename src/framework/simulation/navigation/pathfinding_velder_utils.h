/*
 * Declares the bridge between the engine's scene types and the types of the navmesh builder. Small
 * conversions turn vectors, vertex lists and single meshes from one side into the other. Larger
 * calls gather the meshes or the convex volume markers of entities, or go the whole way to a tiled
 * navmesh.
 */
#pragma once

#include "engine/core/maths/vector.h"
#include "framework/simulation/navigation/navmesh_build_utils.h"

#include <vector>

namespace Velder {
// Names are enough here, because these types appear only inside `Ref`; code that uses their
// members must include their full headers.
class Mesh;
class Transform;
class VelderEntity;
} // namespace Velder

namespace Tessaro::Navigation {

class ConvexVolumeMarker;

namespace VelderModelExtensions {

Velder::Vector3 ToVelder(const NavVector3& v);
NavVector3 ToPathfinding(const Velder::Vector3& v);

} // namespace VelderModelExtensions

/// Navigation meshes from the meshes of entities, in world space. Inactive entities are left out.
namespace PathfindingVelderUtils {

// Volumes are passed in by the caller. `GetConvexVolumeMarkers` returns markers, a different type
// from `ConvexVolume`, so its result can't be handed over as it is.
Velder::Ref<TiledNavMesh> CreateNavMesh(const Velder::Ref<Velder::VelderEntity>& go,
                                        const NavMeshGenerationSettings& settings,
                                        const std::vector<ConvexVolume>& convexVolumes,
                                        const AreaToFlags& areaToFlagsMap);
Velder::Ref<TiledNavMesh> CreateNavMesh(const std::vector<Velder::Ref<Velder::VelderEntity>>& gos,
                                        const NavMeshGenerationSettings& settings,
                                        const std::vector<ConvexVolume>& convexVolumes,
                                        const AreaToFlags& areaToFlagsMap);
std::vector<Velder::Ref<ConvexVolumeMarker>> GetConvexVolumeMarkers(const Velder::Ref<Velder::VelderEntity>& go);
std::vector<Velder::Ref<ConvexVolumeMarker>>
GetConvexVolumeMarkers(const std::vector<Velder::Ref<Velder::VelderEntity>>& gos);
Velder::Ref<Velder::Mesh> CombineSubMeshesToVelder(const Velder::Ref<Velder::VelderEntity>& go);
NavMeshBuildUtils::Mesh CombineSubMeshesToPathfinding(const Velder::Ref<Velder::VelderEntity>& go);
// The transform is an argument of its own, so one mesh shared by several entities can be converted
// once for each.
NavMeshBuildUtils::Mesh VelderMeshToPathfinding(const Velder::Ref<Velder::Mesh>& velderMesh,
                                                const Velder::Ref<Velder::Transform>& transform);
std::vector<NavVector3> VelderVectorsToPathfinding(const std::vector<Velder::Vector3>& vectors);
std::vector<Velder::Vector3> TransformVertices(const std::vector<Velder::Vector3>& vertices,
                                               const Velder::Ref<Velder::Transform>& transform);

} // namespace PathfindingVelderUtils

} // namespace Tessaro::Navigation
