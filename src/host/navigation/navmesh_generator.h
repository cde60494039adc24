#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Host {

/// How the generator turns triangles into walkable polygons. Lengths are world units unless they say cells.
struct NavMeshGenerationSettings {
    float CellSize = 0.3f;
    float CellHeight = 0.2f;
    /// The highest step an agent climbs.
    float MaxClimb = 0.9f;
    float AgentHeight = 2.0f;
    float AgentRadius = 0.6f;
    /// The steepest slope that is still walkable, in degrees.
    float MaxSlope = 45.0f;
    /// Smaller regions, in cells along a side, are dropped.
    int MinRegionSize = 8;
    /// Regions smaller than this, in cells along a side, are merged into larger ones.
    int MergedRegionSize = 20;
    /// The longest outline edge, in world units; 0 for no limit.
    float MaxEdgeLength = 12.0f;
    /// How far a simplified outline may stray from the cells' edge, in cells.
    float MaxEdgeError = 1.3f;
    /// Bit 0: tessellate walls; bit 1: tessellate edges between areas.
    int ContourFlags = 1;
    int VertsPerPoly = 6;
    /// How far apart, in cells, the detail mesh samples heights; 0 for none.
    float DetailSampleDistance = 6.0f;
    /// How far, in cells of height, the detail mesh may stray from the surface.
    float DetailMaxSampleError = 1.0f;
    bool BuildBoundingVolumeTree = true;
};

/// A prism whose walkable cells take its area: a convex footprint in the xz plane between two heights.
struct NavMeshAreaVolume {
    /// x, y, z of each corner; y is not used.
    std::vector<std::array<float, 3>> Vertices;
    float MinHeight = 0;
    float MaxHeight = 0;
    std::uint8_t Area = 0;
};

/// The polygons the generator made, with the heights of their surfaces. Walkable cells outside any volume have
/// area 255.
struct GeneratedPolyMesh {
    struct Polygon {
        std::vector<int> Vertices;
        /// Per edge, the index of the polygon across it, or -1.
        std::vector<int> Neighbours;
        std::uint8_t Area = 0;
    };
    struct DetailMesh {
        /// The sub-mesh's vertices; its triangles index them from 0.
        std::vector<std::array<float, 3>> Vertices;
        std::vector<std::array<int, 4>> Triangles;
    };

    std::vector<std::array<float, 3>> Vertices;
    std::vector<Polygon> Polygons;
    /// One for each polygon.
    std::vector<DetailMesh> Details;
    std::array<float, 3> BoundsMin{};
    std::array<float, 3> BoundsMax{};
    float CellSize = 0;
    float CellHeight = 0;
    float WalkableClimb = 0;
};

namespace NavMeshGenerator {

/// Triangles are three vertex indices each. Raises `InvalidOperationException` when the generator fails, and
/// `ArgumentException` for an index without a vertex.
GeneratedPolyMesh Generate(const std::vector<std::array<float, 3>>& vertices, const std::vector<int>& triangles,
                           int triangleCount, const NavMeshGenerationSettings& settings,
                           const std::vector<NavMeshAreaVolume>& volumes);

} // namespace NavMeshGenerator

} // namespace Host
