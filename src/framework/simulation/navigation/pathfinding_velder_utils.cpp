/*
 * Gathers the render meshes under scene entities and hands them to the navigation mesh builder.
 * Each mesh filter's vertices pass through its own transform before they are merged, so that
 * meshes placed by different transforms fit together. The same gathering serves to produce one
 * combined mesh, either as an engine mesh or in navigation form. Convex volume markers are
 * collected separately; the caller passes the volumes themselves to CreateNavMesh.
 */
#include "framework/simulation/navigation/pathfinding_velder_utils.h"

#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/simulation/navigation/convex_volume_marker.h"

namespace Tessaro::Navigation {

using Velder::MeshFilter;
using Velder::Ref;
using Velder::Vector3;
using Velder::VelderEntity;

// Copies axis by axis, with no scaling or swapping of axes; ToPathfinding does the reverse.
Vector3 VelderModelExtensions::ToVelder(const NavVector3& v) {
    return {v.X, v.Y, v.Z};
}

NavVector3 VelderModelExtensions::ToPathfinding(const Vector3& v) {
    return {v.x, v.y, v.z};
}

namespace {

std::vector<NavMeshBuildUtils::Mesh> MeshesUnder(const Ref<VelderEntity>& go) {
    std::vector<NavMeshBuildUtils::Mesh> meshes;
    for (const Ref<MeshFilter>& filter : go->GetComponentsInChildren<MeshFilter>()) {
        // Filters without a mesh are left out here, because VelderMeshToPathfinding reads the mesh
        // without a check.
        if (filter->mesh) {
            meshes.push_back(PathfindingVelderUtils::VelderMeshToPathfinding(filter->mesh, filter->GetTransform()));
        }
    }
    return meshes;
}

} // namespace

Ref<TiledNavMesh> PathfindingVelderUtils::CreateNavMesh(const Ref<VelderEntity>& go,
                                                        const NavMeshGenerationSettings& settings,
                                                        const std::vector<ConvexVolume>& convexVolumes,
                                                        const AreaToFlags& areaToFlagsMap) {
    // Wrapping the entity in a vector selects the overload below, so both forms share one route.
    return CreateNavMesh(std::vector{go}, settings, convexVolumes, areaToFlagsMap);
}

Ref<TiledNavMesh> PathfindingVelderUtils::CreateNavMesh(const std::vector<Ref<VelderEntity>>& gos,
                                                        const NavMeshGenerationSettings& settings,
                                                        const std::vector<ConvexVolume>& convexVolumes,
                                                        const AreaToFlags& areaToFlagsMap) {
    std::vector<NavMeshBuildUtils::Mesh> meshes;
    for (const Ref<VelderEntity>& go : gos) {
        // The list is a temporary that lives until the loop ends, so its meshes can be moved out
        // instead of copied. An entity listed twice adds its geometry twice.
        for (NavMeshBuildUtils::Mesh& mesh : MeshesUnder(go)) {
            meshes.push_back(std::move(mesh));
        }
    }
    return NavMeshBuildUtils::CreateNavMesh(meshes, settings, convexVolumes, areaToFlagsMap);
}

std::vector<Ref<ConvexVolumeMarker>> PathfindingVelderUtils::GetConvexVolumeMarkers(const Ref<VelderEntity>& go) {
    return GetConvexVolumeMarkers(std::vector{go});
}

std::vector<Ref<ConvexVolumeMarker>>
PathfindingVelderUtils::GetConvexVolumeMarkers(const std::vector<Ref<VelderEntity>>& gos) {
    std::vector<Ref<ConvexVolumeMarker>> markers;
    // Markers keep the order of the entities, and repeats are not removed: an entity listed twice
    // yields its markers twice.
    for (const Ref<VelderEntity>& go : gos) {
        for (const Ref<ConvexVolumeMarker>& marker : go->GetComponentsInChildren<ConvexVolumeMarker>()) {
            markers.push_back(marker);
        }
    }
    return markers;
}

Ref<Velder::Mesh> PathfindingVelderUtils::CombineSubMeshesToVelder(const Ref<VelderEntity>& go) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (const Ref<MeshFilter>& filter : go->GetComponentsInChildren<MeshFilter>()) {
        if (!filter->mesh) {
            continue;
        }
        // Taken before this mesh's vertices are added, so its indices point at its own part of the
        // shared list. If the first mesh had 4 vertices, index 2 of the second becomes 6.
        const int base = static_cast<int>(vertices.size());
        for (const Vector3& vertex : TransformVertices(filter->mesh->Vertices(), filter->GetTransform())) {
            vertices.push_back(vertex);
        }
        for (const int index : filter->mesh->Triangles()) {
            triangles.push_back(base + index);
        }
    }
    // With no meshes found the result is an empty mesh, not a null reference.
    auto combined = Velder::Make<Velder::Mesh>();
    combined->SetVertices(std::move(vertices));
    combined->SetTriangles(std::move(triangles));
    return combined;
}

NavMeshBuildUtils::Mesh PathfindingVelderUtils::CombineSubMeshesToPathfinding(const Ref<VelderEntity>& go) {
    return NavMeshBuildUtils::CombineMeshes(MeshesUnder(go));
}

NavMeshBuildUtils::Mesh PathfindingVelderUtils::VelderMeshToPathfinding(const Ref<Velder::Mesh>& velderMesh,
                                                                        const Ref<Velder::Transform>& transform) {
    // The triangle indices can be passed on unchanged because TransformVertices and
    // VelderVectorsToPathfinding keep the number and order of the vertices. The braces fill Mesh
    // by position, so they depend on Vertices being declared before Triangles.
    return {VelderVectorsToPathfinding(TransformVertices(velderMesh->Vertices(), transform)), velderMesh->Triangles()};
}

std::vector<NavVector3> PathfindingVelderUtils::VelderVectorsToPathfinding(const std::vector<Vector3>& vectors) {
    std::vector<NavVector3> converted;
    for (const Vector3& vector : vectors) {
        converted.push_back(VelderModelExtensions::ToPathfinding(vector));
    }
    return converted;
}

std::vector<Vector3> PathfindingVelderUtils::TransformVertices(const std::vector<Vector3>& vertices,
                                                               const Ref<Velder::Transform>& transform) {
    std::vector<Vector3> placed;
    for (const Vector3& vertex : vertices) {
        placed.push_back(transform->TransformPoint(vertex));
    }
    return placed;
}

} // namespace Tessaro::Navigation
