#pragma once

#include "engine/core/object.h"
#include "framework/collections/tags/tag_set.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Tessaro::Navigation {

/// A point or direction in the mesh's own coordinates, y up.
struct NavVector3 {
    friend NavVector3 operator+(const NavVector3& a, const NavVector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend NavVector3 operator-(const NavVector3& a, const NavVector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend NavVector3 operator*(const NavVector3& a, float s) { return {a.X * s, a.Y * s, a.Z * s}; }
    friend bool operator==(const NavVector3&, const NavVector3&) = default;

    static float DistanceSquared(const NavVector3& a, const NavVector3& b) {
        const NavVector3 d = a - b;
        return d.X * d.X + d.Y * d.Y + d.Z * d.Z;
    }
    static NavVector3 Lerp(const NavVector3& a, const NavVector3& b, float t) { return a + (b - a) * t; }

    float X = 0;
    float Y = 0;
    float Z = 0;
};

/// Where a tile lies in the grid of tiles.
struct NavVector2i {
    friend bool operator==(const NavVector2i&, const NavVector2i&) = default;

    int X = 0;
    int Y = 0;
};

struct NavBBox3 {
    friend bool operator==(const NavBBox3&, const NavBBox3&) = default;

    NavVector3 Min;
    NavVector3 Max;
};

/// A point in the quantised units of a tile's bounding-volume tree.
struct NavPolyVertex {
    friend bool operator==(const NavPolyVertex&, const NavPolyVertex&) = default;

    int X = 0;
    int Y = 0;
    int Z = 0;
};

struct NavPolyBounds {
    friend bool operator==(const NavPolyBounds&, const NavPolyBounds&) = default;

    NavPolyVertex Min;
    NavPolyVertex Max;
};

/// A node of a tile's bounding-volume tree, in depth-first order. A leaf names its polygon by a non-negative index;
/// an inner node holds the negated number of nodes below it and itself, to skip when its box is missed.
struct NavBVTreeNode {
    friend bool operator==(const NavBVTreeNode&, const NavBVTreeNode&) = default;

    NavPolyBounds Bounds;
    int Index = 0;
};

/// The triangles that give one polygon its surface heights.
struct NavDetailMeshData {
    friend bool operator==(const NavDetailMeshData&, const NavDetailMeshData&) = default;

    int VertexIndex = 0;
    int VertexCount = 0;
    int TriangleIndex = 0;
    int TriangleCount = 0;
};

/// Vertex indices within its sub-mesh.
struct NavDetailTriangleData {
    friend bool operator==(const NavDetailTriangleData&, const NavDetailTriangleData&) = default;

    int Vertex0 = 0;
    int Vertex1 = 0;
    int Vertex2 = 0;
    int Flags = 0;
};

/// A way from one polygon to another.
struct NavLink {
    /// Across no tile border.
    static constexpr int internalSide = 255;

    friend bool operator==(const NavLink&, const NavLink&) = default;

    int Reference = 0;
    /// The polygon's edge the link leaves by.
    int Edge = 0;
    int Side = internalSide;
    int BMin = 0;
    int BMax = 0;
};

/// A jump or ladder between two points that the surface does not join.
struct NavOffMeshConn {
    friend bool operator==(const NavOffMeshConn&, const NavOffMeshConn&) = default;

    NavVector3 Start;
    NavVector3 End;
    float Radius = 0;
    /// The polygon that stands for the connection in its tile.
    int Poly = 0;
    /// 1: both ways.
    std::uint8_t Flags = 0;
    std::uint8_t Side = 0;
};

enum class NavPolyType : std::int32_t {
    Ground = 0,
    OffMeshConnection = 1,
};

/// A convex walkable polygon of a tile.
struct NavPoly {
    /// Neighbour codes: 0 for a wall, 1 + the index of the polygon across an edge within the tile, and this bit with a
    /// side for an edge on the tile's border.
    static constexpr int externalLink = 0x8000;

    NavPolyType PolyType = NavPolyType::Ground;
    std::vector<NavLink> Links;
    /// Indices into the tile's vertices; the first `VertexCount` are in use.
    std::vector<int> Vertices;
    /// One code per edge.
    std::vector<int> Neighbours;
    int VertexCount = 0;
    std::uint8_t Area = 0;
    std::uint16_t Flags = 0;
    Utils::TagSet Tag;
    /// Added to the cost of crossing the polygon; not stored.
    float Cost = 0;
};

/// One tile of a tiled mesh: its polygons with their surface, off-mesh connections and a tree for finding them.
class NavTile final : public Velder::Object {
public:
    NavVector2i Location;
    int Layer = 0;
    /// Raised each time the slot of the tile is reused, so that references to an earlier tile there die.
    int Salt = 0;
    NavBBox3 Bounds;
    std::vector<NavPoly> Polys;
    std::vector<NavVector3> Verts;
    std::vector<NavDetailMeshData> DetailMeshes;
    std::vector<NavVector3> DetailVerts;
    std::vector<NavDetailTriangleData> DetailTris;
    std::vector<NavOffMeshConn> OffMeshConnections;
    std::vector<NavBVTreeNode> BVTree;
    float BvQuantFactor = 0;
    /// As stored; a query walks no further than the nodes there are.
    int BvNodeCount = 0;
    float WalkableClimb = 0;
    int PolyCount = 0;
    int OffMeshConnectionCount = 0;
};

/// How polygon references pack a salt, a tile index and a polygon index into 32 bits. The bits of the two indices
/// follow from the largest numbers of tiles and polygons; the salt gets the rest.
class NavPolyIdManager {
public:
    NavPolyIdManager(int maxTiles, int maxPolys);

    int Encode(int salt, int tileIndex, int polyIndex) const;
    void Decode(int reference, int& salt, int& tileIndex, int& polyIndex) const;
    int TileBits() const { return _tileBits; }
    int PolyBits() const { return _polyBits; }
    int SaltBits() const { return _saltBits; }

private:
    int _tileBits = 0;
    int _polyBits = 0;
    int _saltBits = 0;
};

/// A navigation mesh of tiles on a grid.
class TiledNavMesh final : public Velder::Object {
public:
    /// Raises `ArgumentException` for sizes that leave references no room.
    TiledNavMesh(const NavVector3& origin, float tileWidth, float tileHeight, int maxTiles, int maxPolys);

    const NavVector3& Origin() const { return _origin; }
    float TileWidth() const { return _tileWidth; }
    float TileHeight() const { return _tileHeight; }
    int MaxTiles() const { return _maxTiles; }
    int MaxPolys() const { return _maxPolys; }
    const NavPolyIdManager& IdManager() const { return _ids; }

    /// The tiles in the order of their slots.
    std::vector<Velder::Ref<NavTile>> Tiles() const;
    int TileCount() const;
    /// The reference of the tile's slot, polygon 0.
    int GetTileRef(const Velder::Ref<NavTile>& tile) const;
    /// Puts the tile into the slot its reference names. Raises `FormatException` when that slot is taken or does not
    /// exist, or another tile has its place.
    void AddTileAt(const Velder::Ref<NavTile>& tile, int reference);
    /// The tile and polygon a reference names, when both exist and the salt matches.
    bool TryGetTileAndPolyByRef(int reference, Velder::Ref<NavTile>& tile, int& polyIndex) const;
    int PolyRef(const Velder::Ref<NavTile>& tile, int polyIndex) const;

private:
    NavVector3 _origin;
    float _tileWidth = 0;
    float _tileHeight = 0;
    int _maxTiles = 0;
    int _maxPolys = 0;
    NavPolyIdManager _ids;
    /// Only the slots that hold a tile, so that a mesh costs its tiles and not the number of slots it may have.
    std::map<int, Velder::Ref<NavTile>> _slots;
};

} // namespace Tessaro::Navigation
