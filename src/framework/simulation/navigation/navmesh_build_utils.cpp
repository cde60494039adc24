/*
 * Builds a one-tile navigation mesh from triangle meshes. Several input meshes are first merged
 * into one index space, the host generator turns the triangles into polygons, and TileMesh copies
 * those into a NavTile with flags, links and, if the settings ask for it, a bounding volume tree.
 * The tree comes last, since it reads the vertices, polygons and detail meshes already stored in
 * the tile. SetFlags can later replace the polygon flags without a new build.
 */
#include "framework/simulation/navigation/navmesh_build_utils.h"

#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/data/records/writer_extensions.h"
#include "framework/simulation/navigation/nav_mesh_coders.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Tessaro::Navigation {

using Velder::Ref;

namespace {

// The same salt goes into the tile, its reference and the link references, so that they agree.
constexpr int tileSalt = 1;

NavVector3 From(const std::array<float, 3>& v) {
    return {v[0], v[1], v[2]};
}

// Keeps the polygon's index in the tile, because sorting moves the items and BuildTree may skip
// polygons.
struct BoundsItem {
    NavPolyBounds bounds;
    int poly = 0;
};

// Needs a range of at least one item, as the box starts from the first.
NavPolyBounds Union(const std::vector<BoundsItem>& items, int begin, int end) {
    NavPolyBounds box = items[begin].bounds;
    for (int i = begin + 1; i < end; ++i) {
        const NavPolyBounds& b = items[i].bounds;
        box.Min = {std::min(box.Min.X, b.Min.X), std::min(box.Min.Y, b.Min.Y), std::min(box.Min.Z, b.Min.Z)};
        box.Max = {std::max(box.Max.X, b.Max.X), std::max(box.Max.Y, b.Max.Y), std::max(box.Max.Z, b.Max.Z)};
    }
    return box;
}

/// Depth first: a leaf holds its polygon, an inner node the negated size of its subtree.
void Subdivide(std::vector<BoundsItem>& items, int begin, int end, std::vector<NavBVTreeNode>& nodes) {
    // The node is reached by index after the recursion, because push_back may move the vector's
    // storage. For the same reason the box reference below is read only before the recursive
    // calls.
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({Union(items, begin, end), 0});
    if (end - begin == 1) {
        nodes[index].Index = items[begin].poly;
        return;
    }
    const NavPolyBounds& box = nodes[index].Bounds;
    const int sx = box.Max.X - box.Min.X;
    const int sy = box.Max.Y - box.Min.Y;
    const int sz = box.Max.Z - box.Min.Z;
    // Sorts along the longest side of the box by each item's lower corner; on equal sides X goes
    // before Y and Y before Z. Sides of 4, 9 and 9 choose Y.
    const auto key = [&](const BoundsItem& item) {
        const NavPolyVertex& m = item.bounds.Min;
        return sx >= sy && sx >= sz ? m.X : sy >= sz ? m.Y : m.Z;
    };
    std::stable_sort(items.begin() + begin, items.begin() + end,
                     [&](const BoundsItem& a, const BoundsItem& b) { return key(a) < key(b); });
    // Both halves hold at least one item, since a range of one has already returned. The tree
    // stays balanced and has 2n - 1 nodes for n items.
    const int middle = begin + (end - begin) / 2;
    Subdivide(items, begin, middle, nodes);
    Subdivide(items, middle, end, nodes);
    // Set after both halves are in place, so the size counts the node itself. Three items give
    // root 0, leaf 1, inner node 2 and leaves 3 and 4: node 2 gets -(5 - 2) = -3 and the root -5.
    // A node's own index plus that size is the first node after its subtree, which lets a walk
    // skip it.
    nodes[index].Index = -(static_cast<int>(nodes.size()) - index);
}

std::vector<NavBVTreeNode> BuildTree(const NavTile& tile) {
    std::vector<BoundsItem> items;
    const NavVector3& origin = tile.Bounds.Min;
    const float f = tile.BvQuantFactor;
    for (int p = 0; p < static_cast<int>(tile.Polys.size()); ++p) {
        const NavPoly& poly = tile.Polys[p];
        std::vector<NavVector3> points;
        for (int j = 0; j < poly.VertexCount; ++j) {
            points.push_back(tile.Verts[poly.Vertices[j]]);
        }
        // Detail vertices join the box because the detail surface may lie above or below the plain
        // polygon.
        if (static_cast<std::size_t>(p) < tile.DetailMeshes.size()) {
            const NavDetailMeshData& detail = tile.DetailMeshes[p];
            for (int v = 0; v < detail.VertexCount; ++v) {
                points.push_back(tile.DetailVerts[detail.VertexIndex + v]);
            }
        }
        if (points.empty()) {
            continue;
        }
        BoundsItem item{{}, p};
        // Lower corners round down and upper ones up, so that rounding does not cut into the
        // polygon. With a cell size of 0.5 the factor is 2, and an offset of 1.3 becomes 2.6,
        // which gives 2 as a minimum and 3 as a maximum.
        const auto q = [&](float value, float start, bool up) {
            const float scaled = (value - start) * f;
            return static_cast<int>(up ? std::ceil(scaled) : std::floor(scaled));
        };
        item.bounds.Min = {q(points[0].X, origin.X, false), q(points[0].Y, origin.Y, false),
                           q(points[0].Z, origin.Z, false)};
        item.bounds.Max = {q(points[0].X, origin.X, true), q(points[0].Y, origin.Y, true),
                           q(points[0].Z, origin.Z, true)};
        for (const NavVector3& point : points) {
            item.bounds.Min = {std::min(item.bounds.Min.X, q(point.X, origin.X, false)),
                               std::min(item.bounds.Min.Y, q(point.Y, origin.Y, false)),
                               std::min(item.bounds.Min.Z, q(point.Z, origin.Z, false))};
            item.bounds.Max = {std::max(item.bounds.Max.X, q(point.X, origin.X, true)),
                               std::max(item.bounds.Max.Y, q(point.Y, origin.Y, true)),
                               std::max(item.bounds.Max.Z, q(point.Z, origin.Z, true))};
        }
        items.push_back(item);
    }
    std::vector<NavBVTreeNode> nodes;
    if (!items.empty()) {
        Subdivide(items, 0, static_cast<int>(items.size()), nodes);
    }
    return nodes;
}

Ref<TiledNavMesh> TileMesh(const Host::GeneratedPolyMesh& generated, const NavMeshGenerationSettings& settings,
                           const AreaToFlags& areaToFlagsMap) {
    const NavVector3 min = From(generated.BoundsMin);
    const NavVector3 max = From(generated.BoundsMax);
    const int polyCount = static_cast<int>(generated.Polygons.size());
    auto mesh = Velder::Make<TiledNavMesh>(min, max.X - min.X, max.Z - min.Z, 1, std::max(1, polyCount));
    auto tile = Velder::Make<NavTile>();
    tile->Salt = tileSalt;
    tile->Bounds = {min, max};
    tile->WalkableClimb = generated.WalkableClimb;
    for (const auto& vertex : generated.Vertices) {
        tile->Verts.push_back(From(vertex));
    }
    const NavPolyIdManager& ids = mesh->IdManager();
    for (const Host::GeneratedPolyMesh::Polygon& polygon : generated.Polygons) {
        NavPoly poly;
        poly.Vertices = polygon.Vertices;
        poly.VertexCount = static_cast<int>(polygon.Vertices.size());
        poly.Area = polygon.Area;
        poly.Flags = areaToFlagsMap ? areaToFlagsMap(polygon.Area) : 0xFFFF;
        for (int j = 0; j < poly.VertexCount; ++j) {
            const int across = polygon.Neighbours[j];
            // Neighbours counts from 1 so that 0 can mean no polygon across the edge: polygon 0 is
            // stored as 1, and -1 as 0. The link below encodes the zero-based index instead, and
            // edges with nothing across get no link.
            poly.Neighbours.push_back(across < 0 ? 0 : across + 1);
            if (across >= 0) {
                poly.Links.push_back({ids.Encode(tileSalt, 0, across), j, NavLink::internalSide, 0, 0});
            }
        }
        tile->Polys.push_back(std::move(poly));
    }
    for (const Host::GeneratedPolyMesh::DetailMesh& detail : generated.Details) {
        // All detail meshes share the same arrays, so each record takes its start offsets before
        // its own data is added. After a first mesh of 4 vertices and 2 triangles, the second
        // starts at vertex 4 and triangle 2.
        tile->DetailMeshes.push_back(
            {static_cast<int>(tile->DetailVerts.size()), static_cast<int>(detail.Vertices.size()),
             static_cast<int>(tile->DetailTris.size()), static_cast<int>(detail.Triangles.size())});
        for (const auto& vertex : detail.Vertices) {
            tile->DetailVerts.push_back(From(vertex));
        }
        for (const auto& triangle : detail.Triangles) {
            tile->DetailTris.push_back({triangle[0], triangle[1], triangle[2], triangle[3]});
        }
    }
    tile->PolyCount = polyCount;
    // The check on CellSize keeps the division below from a zero divisor. The factor must be
    // stored before BuildTree, which reads it from the tile.
    if (settings.BuildBoundingVolumeTree && generated.CellSize > 0) {
        tile->BvQuantFactor = 1.0f / generated.CellSize;
        tile->BVTree = BuildTree(*tile);
        tile->BvNodeCount = static_cast<int>(tile->BVTree.size());
    }
    mesh->AddTileAt(tile, ids.Encode(tileSalt, 0, 0));
    return mesh;
}

} // namespace

void NavMeshBuildUtils::Mesh::Serialize(IO::IWriter& writer) const {
    IO::IWriterExtensions::WriteArray(writer, Vertices, [](const NavVector3& vertex, IO::IWriter& w) {
        NavVector3Serializer::Instance.Serialize(vertex, w);
    });
    IO::IWriterExtensions::WriteInt32Array(writer, Triangles);
}

void NavMeshBuildUtils::Mesh::Deserialize(IO::IReader& reader) {
    Vertices =
        IO::IReaderExtensions::ReadArray(reader, [](IO::IReader& r) { return NavVector3Parser::Instance.Parse(r); });
    Triangles = IO::IReaderExtensions::ReadInt32Array(reader);
}

Ref<TiledNavMesh> NavMeshBuildUtils::CreateNavMesh(const Mesh& mesh, const NavMeshGenerationSettings& settings,
                                                   const std::vector<ConvexVolume>& areaVolumes,
                                                   const AreaToFlags& areaToFlagsMap) {
    std::vector<std::array<float, 3>> vertices;
    for (const NavVector3& vertex : mesh.Vertices) {
        vertices.push_back({vertex.X, vertex.Y, vertex.Z});
    }
    const int triangleCount = static_cast<int>(mesh.Triangles.size()) / 3;
    const Host::GeneratedPolyMesh generated =
        Host::NavMeshGenerator::Generate(vertices, mesh.Triangles, triangleCount, settings, areaVolumes);
    return TileMesh(generated, settings, areaToFlagsMap);
}

Ref<TiledNavMesh> NavMeshBuildUtils::CreateNavMesh(const std::vector<Mesh>& meshes,
                                                   const NavMeshGenerationSettings& settings,
                                                   const std::vector<ConvexVolume>& areaVolumes,
                                                   const AreaToFlags& areaToFlagsMap) {
    return CreateNavMesh(CombineMeshes(meshes), settings, areaVolumes, areaToFlagsMap);
}

NavMeshBuildUtils::Mesh NavMeshBuildUtils::CombineMeshes(const std::vector<Mesh>& meshes) {
    Mesh combined;
    for (const Mesh& mesh : meshes) {
        // The offset is the vertex count before this mesh is appended, so it must be taken first.
        // With 4 vertices already present, the triangle 0, 1, 2 becomes 4, 5, 6.
        const std::vector<int> raised = Offset(mesh.Triangles, static_cast<int>(combined.Vertices.size()));
        combined.Vertices.insert(combined.Vertices.end(), mesh.Vertices.begin(), mesh.Vertices.end());
        combined.Triangles.insert(combined.Triangles.end(), raised.begin(), raised.end());
    }
    return combined;
}

std::vector<int> NavMeshBuildUtils::Offset(const std::vector<int>& array, int offset) {
    std::vector<int> raised(array.size());
    std::ranges::transform(array, raised.begin(), [offset](int value) { return value + offset; });
    return raised;
}

void NavMeshExtension::IteratePolys(const Ref<TiledNavMesh>& navMesh,
                                    const std::function<void(NavTile&, NavPoly&)>& action) {
    for (const Ref<NavTile>& tile : navMesh->Tiles()) {
        for (NavPoly& poly : tile->Polys) {
            action(*tile, poly);
        }
    }
}

// Overwrites the flags in place. The function must not be empty if the mesh has polygons, since
// the all-bits fallback of TileMesh does not apply here.
void NavMeshExtension::SetFlags(const Ref<TiledNavMesh>& navMesh, const AreaToFlags& areaToFlagsMap) {
    IteratePolys(navMesh, [&](NavTile&, NavPoly& poly) { poly.Flags = areaToFlagsMap(poly.Area); });
}

} // namespace Tessaro::Navigation
