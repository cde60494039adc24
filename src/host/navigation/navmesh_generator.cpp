/*
 * Builds a navigation mesh from a triangle soup with the Recast library. Generate checks the input
 * and runs the stages in a fixed order: voxels, walkable spans, regions, contours, polygons and
 * detail meshes, each built from the results before it. ConfigOf first converts the settings into
 * Recast's units, and Export finally copies the result into plain vectors, so nothing of Recast's
 * memory leaves this code. A stage that reports failure ends the run with an exception.
 */
#include "host/navigation/navmesh_generator.h"

#include "engine/core/exception.h"

#include <Recast.h>

#include <cmath>
#include <memory>
#include <string>

namespace Host::NavMeshGenerator {

namespace {

constexpr unsigned char defaultArea = 255;

// One deleter for all of Recast's structures: the overload for the pointer's type picks the
// matching free function.
struct Freed {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Releases the structure also when a later stage throws.
template <class T>
using Owned = std::unique_ptr<T, Freed>;

void Require(bool done, const char* step) {
    if (!done) {
        throw Velder::InvalidOperationException(std::string("Navigation mesh generation failed to ") + step);
    }
}

// Agent sizes and edge lengths come in world units and are turned into whole cells; the region
// sizes are already in cells.
rcConfig ConfigOf(const NavMeshGenerationSettings& settings, const float* bmin, const float* bmax) {
    rcConfig config{};
    config.cs = settings.CellSize;
    config.ch = settings.CellHeight;
    config.walkableSlopeAngle = settings.MaxSlope;
    // Rounding errs on the side of caution. With cells 0.2 high and wide, a climb of 0.5 is 2.5
    // cells and becomes 2, while a radius of 0.5 becomes 3. Height is rounded up like the radius,
    // so the agent is never taken for smaller than it is.
    config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.MaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(settings.MaxEdgeLength / config.cs);
    config.maxSimplificationError = settings.MaxEdgeError;
    // The setting is the side of a square and Recast wants its area: 8 becomes 64 cells.
    config.minRegionArea = settings.MinRegionSize * settings.MinRegionSize;
    config.mergeRegionArea = settings.MergedRegionSize * settings.MergedRegionSize;
    config.maxVertsPerPoly = settings.VertsPerPoly;
    // The distance is given in cells, so 6 with a cell size of 0.3 samples every 1.8 units. Below
    // 0.9 it becomes 0, which turns off the sampling of heights.
    config.detailSampleDist = settings.DetailSampleDistance < 0.9f ? 0 : config.cs * settings.DetailSampleDistance;
    config.detailSampleMaxError = config.ch * settings.DetailMaxSampleError;
    rcVcopy(config.bmin, bmin);
    rcVcopy(config.bmax, bmax);
    // Needs the bounds and the cell size set above: 10 units at 0.5 a cell make a grid 20 wide.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

void MarkVolumes(rcContext& context, const std::vector<NavMeshAreaVolume>& volumes, rcCompactHeightfield& chf) {
    // The generator marks walkable cells with an area of its own; ours is 255, and volumes then mark theirs over it.
    for (int i = 0; i < chf.spanCount; ++i) {
        if (chf.areas[i] == RC_WALKABLE_AREA) {
            chf.areas[i] = defaultArea;
        }
    }
    // Where volumes overlap, the later one in the list wins. Cells that are not walkable stay so,
    // whatever volume covers them.
    for (const NavMeshAreaVolume& volume : volumes) {
        std::vector<float> corners;
        for (const auto& vertex : volume.Vertices) {
            corners.insert(corners.end(), vertex.begin(), vertex.end());
        }
        // Fewer than three corners enclose no area, so such a volume is skipped.
        if (volume.Vertices.size() >= 3) {
            rcMarkConvexPolyArea(&context, corners.data(), static_cast<int>(volume.Vertices.size()), volume.MinHeight,
                                 volume.MaxHeight, volume.Area, chf);
        }
    }
}

GeneratedPolyMesh Export(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail, const rcConfig& config) {
    GeneratedPolyMesh result;
    for (int i = 0; i < mesh.nverts; ++i) {
        // Polygon vertices are stored as cell indices from the lower bound: with a bound of 10 and
        // a cell size of 0.5, index 4 lies at 12.
        const unsigned short* v = &mesh.verts[i * 3];
        result.Vertices.push_back(
            {mesh.bmin[0] + v[0] * mesh.cs, mesh.bmin[1] + v[1] * mesh.ch, mesh.bmin[2] + v[2] * mesh.cs});
    }
    for (int i = 0; i < mesh.npolys; ++i) {
        // Each polygon takes twice nvp entries, first its vertices and then what lies across each
        // edge. With nvp 6, polygon 2 starts at entry 24. Polygons with fewer corners are padded
        // with the null index, which ends the loop below.
        const unsigned short* p = &mesh.polys[i * 2 * mesh.nvp];
        GeneratedPolyMesh::Polygon polygon;
        for (int j = 0; j < mesh.nvp && p[j] != RC_MESH_NULL_IDX; ++j) {
            polygon.Vertices.push_back(p[j]);
            const unsigned short across = p[mesh.nvp + j];
            // The high bit marks an edge on the border of the mesh, with no polygon behind it.
            // Both that and the null index become -1.
            polygon.Neighbours.push_back(across == RC_MESH_NULL_IDX || (across & 0x8000) != 0 ? -1 : across);
        }
        polygon.Area = mesh.areas[i];
        result.Polygons.push_back(std::move(polygon));
    }
    for (int i = 0; i < detail.nmeshes; ++i) {
        // Four numbers describe a detail mesh: first vertex, vertex count, first triangle and
        // triangle count.
        const unsigned int* m = &detail.meshes[i * 4];
        GeneratedPolyMesh::DetailMesh sub;
        for (unsigned int v = 0; v < m[1]; ++v) {
            // Unlike the polygon vertices, these are already world coordinates.
            const float* p = &detail.verts[(m[0] + v) * 3];
            sub.Vertices.push_back({p[0], p[1], p[2]});
        }
        for (unsigned int t = 0; t < m[3]; ++t) {
            // Three corner indices, counted from the first vertex of this detail mesh, and a byte
            // of edge flags.
            const unsigned char* tri = &detail.tris[(m[2] + t) * 4];
            sub.Triangles.push_back({tri[0], tri[1], tri[2], tri[3]});
        }
        // Detail meshes come in the order of the polygons, so equal indices in Details and
        // Polygons belong together.
        result.Details.push_back(std::move(sub));
    }
    rcVcopy(result.BoundsMin.data(), mesh.bmin);
    rcVcopy(result.BoundsMax.data(), mesh.bmax);
    result.CellSize = mesh.cs;
    result.CellHeight = mesh.ch;
    // The climb after rounding to cells, which is what the mesh was built with: a setting of 0.5
    // with cells 0.2 high gives 0.4.
    result.WalkableClimb = static_cast<float>(config.walkableClimb) * config.ch;
    return result;
}

} // namespace

GeneratedPolyMesh Generate(const std::vector<std::array<float, 3>>& vertices, const std::vector<int>& triangles,
                           int triangleCount, const NavMeshGenerationSettings& settings,
                           const std::vector<NavMeshAreaVolume>& volumes) {
    const int vertexCount = static_cast<int>(vertices.size());
    // Recast uses the indices unchecked, so a bad one must be caught before it reads outside the
    // coordinates. The caller has to supply three indices for each triangle counted.
    for (int i = 0; i < triangleCount * 3; ++i) {
        if (triangles[i] < 0 || triangles[i] >= vertexCount) {
            throw Velder::ArgumentException("Triangle vertex " + std::to_string(triangles[i]) + " is not among the " +
                                            std::to_string(vertexCount) + " vertices");
        }
    }
    // Computing the bounds reads the first vertex, so empty input has to leave before that, with
    // an empty mesh.
    if (triangleCount == 0 || vertexCount == 0) {
        return {};
    }
    std::vector<float> coordinates;
    for (const auto& vertex : vertices) {
        coordinates.insert(coordinates.end(), vertex.begin(), vertex.end());
    }
    float bmin[3];
    float bmax[3];
    rcCalcBounds(coordinates.data(), vertexCount, bmin, bmax);
    const rcConfig config = ConfigOf(settings, bmin, bmax);
    // False turns off Recast's logging and timers.
    rcContext context(false);

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    Require(solid && rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                         config.cs, config.ch),
            "create the height field");
    // Triangles start as not walkable, and the call below marks only those that are not too steep.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, coordinates.data(), vertexCount, triangles.data(),
                            triangleCount, areas.data());
    Require(rcRasterizeTriangles(&context, coordinates.data(), vertexCount, triangles.data(), areas.data(),
                                 triangleCount, *solid, config.walkableClimb),
            "rasterise the triangles");
    // The filters need the solid spans and must run before compaction, which keeps only the
    // walkable ones. Low obstacles come first, so that a step the agent can climb becomes walkable
    // before ledges and low ceilings are removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    Require(chf && rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *chf),
            "compact the height field");
    // Takes the agent's radius off the edges, so that its centre can go wherever the mesh does.
    Require(rcErodeWalkableArea(&context, config.walkableRadius, *chf), "erode the walkable area");
    // Comes after the erosion, so a volume with area 0 cuts out just its own shape without an
    // extra margin, and before the regions, which do not extend across different areas.
    MarkVolumes(context, volumes, *chf);
    // The region builder grows its regions from this field, so it must be ready first.
    Require(rcBuildDistanceField(&context, *chf), "build the distance field");
    // The border size is 0 because the mesh is built as one piece, not in tiles.
    Require(rcBuildRegions(&context, *chf, 0, config.minRegionArea, config.mergeRegionArea), "build the regions");

    Owned<rcContourSet> contours(rcAllocContourSet());
    Require(contours && rcBuildContours(&context, *chf, config.maxSimplificationError, config.maxEdgeLen, *contours,
                                        settings.ContourFlags),
            "build the contours");
    Owned<rcPolyMesh> mesh(rcAllocPolyMesh());
    Require(mesh && rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh), "build the polygons");
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Takes its heights from the compact field, which therefore has to live until here.
    Require(detail && rcBuildPolyMeshDetail(&context, *mesh, *chf, config.detailSampleDist, config.detailSampleMaxError,
                                            *detail),
            "build the detail meshes");
    return Export(*mesh, *detail, config);
}

} // namespace Host::NavMeshGenerator
