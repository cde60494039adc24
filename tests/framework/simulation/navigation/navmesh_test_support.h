/*
 * Builds the floor-and-wall scene that the navigation tests query, and turns meshes and paths into
 * bytes and text that can be compared. FloorWithWall is the input for a mesh build, SouthGap can
 * mark one of the two ways round the wall, and Bytes and Parsed take a built mesh to the binary
 * format and back.
 */
#pragma once

#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"
#include "framework/simulation/navigation/nav_mesh_coders.h"
#include "framework/simulation/navigation/navmesh_build_utils.h"
#include "framework/simulation/navigation/pathfinder.h"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace NavTesting {

using namespace Tessaro::Navigation;

/// A 20 by 20 floor with a box standing on it: from `min` to `max` corner.
inline void AddBox(NavMeshBuildUtils::Mesh& mesh, NavVector3 min, NavVector3 max) {
    const int base = static_cast<int>(mesh.Vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i picks x, bit 1 y and bit 2 z, so corner 5 is (max.X, min.Y, max.Z). The face
        // table relies on this numbering.
        mesh.Vertices.push_back({(i & 1) ? max.X : min.X, (i & 2) ? max.Y : min.Y, (i & 4) ? max.Z : min.Z});
    }
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        for (const int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            mesh.Triangles.push_back(base + i);
        }
    }
}

/// A floor from −10 to 10 in x and z, crossed at x = 0 by a wall from z = −6 to 6 with gaps at both ends.
inline NavMeshBuildUtils::Mesh FloorWithWall() {
    NavMeshBuildUtils::Mesh mesh;
    mesh.Vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    mesh.Triangles = {0, 2, 1, 0, 3, 2};
    AddBox(mesh, {-0.5f, 0, -6}, {0.5f, 2, 6});
    return mesh;
}

/// The south gap, marked as area 1.
inline ConvexVolume SouthGap(std::uint8_t area = 1) {
    return {{{-3, 0, -10}, {3, 0, -10}, {3, 0, -6.3f}, {-3, 0, -6.3f}}, -1, 3, area};
}

inline std::vector<std::uint8_t> Bytes(const Velder::Ref<TiledNavMesh>& mesh) {
    const auto stream = Velder::Make<Tessaro::IO::MemoryStream>();
    Tessaro::IO::SystemBinaryWriter writer(stream);
    NavMeshSerializer::Instance.Serialize(mesh, writer);
    return stream->ToArray();
}

inline Velder::Ref<TiledNavMesh> Parsed(const std::vector<std::uint8_t>& bytes) {
    Tessaro::IO::SystemBinaryReader reader(Velder::Make<Tessaro::IO::MemoryStream>(bytes));
    return NavMeshParser::Instance.Parse(reader);
}

// One line per vertex with four decimals. The saved-mesh test compares this text exactly with
// another program's output, so both formats must stay the same.
inline std::string Text(const StraightPath& path) {
    std::string text;
    for (const StraightPathVertex& vertex : path.Vertices) {
        text += fmt::format("{:.4f} {:.4f} {:.4f}\n", vertex.Position.X, vertex.Position.Y, vertex.Position.Z);
    }
    return text;
}

// Both points lie 3 from the wall's south end and 9 from its north end, so the shortest way
// between them is south.
inline constexpr NavVector3 west{-5, 0, -3};
inline constexpr NavVector3 east{5, 0, -3};
inline constexpr NavVector3 searchBox{2, 4, 2};

} // namespace NavTesting
