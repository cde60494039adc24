#pragma once

#include "framework/simulation/navigation/nav_mesh.h"
#include "host/navigation/navmesh_generator.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tessaro::IO {
class IReader;
class IWriter;
} // namespace Tessaro::IO

namespace Tessaro::Navigation {

using NavMeshGenerationSettings = Host::NavMeshGenerationSettings;
using ConvexVolume = Host::NavMeshAreaVolume;
/// The flags that polygons of an area get.
using AreaToFlags = std::function<std::uint16_t(std::uint8_t area)>;

/// Turns triangle meshes into a navigation mesh of one tile.
namespace NavMeshBuildUtils {

struct Mesh {
    void Serialize(IO::IWriter& writer) const;
    void Deserialize(IO::IReader& reader);

    std::vector<NavVector3> Vertices;
    /// Three vertex indices a triangle.
    std::vector<int> Triangles;
};

/// Walkable cells inside a volume take its area, the others 255; each polygon gets the flags of its area, all 16
/// bits without a function. Trailing indices that make no whole triangle are left out.
Velder::Ref<TiledNavMesh> CreateNavMesh(const Mesh& mesh, const NavMeshGenerationSettings& settings,
                                        const std::vector<ConvexVolume>& areaVolumes,
                                        const AreaToFlags& areaToFlagsMap);
Velder::Ref<TiledNavMesh> CreateNavMesh(const std::vector<Mesh>& meshes, const NavMeshGenerationSettings& settings,
                                        const std::vector<ConvexVolume>& areaVolumes,
                                        const AreaToFlags& areaToFlagsMap);
Mesh CombineMeshes(const std::vector<Mesh>& meshes);
std::vector<int> Offset(const std::vector<int>& array, int offset);

} // namespace NavMeshBuildUtils

namespace NavMeshExtension {

/// Every polygon, tile by tile.
void IteratePolys(const Velder::Ref<TiledNavMesh>& navMesh, const std::function<void(NavTile&, NavPoly&)>& action);
void SetFlags(const Velder::Ref<TiledNavMesh>& navMesh, const AreaToFlags& areaToFlagsMap);

} // namespace NavMeshExtension

} // namespace Tessaro::Navigation
