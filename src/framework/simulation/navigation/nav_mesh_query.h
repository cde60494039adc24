#pragma once

#include "framework/simulation/navigation/nav_mesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tessaro::Navigation {

/// Which polygons a query may cross and what crossing them costs.
class NavQueryFilter {
public:
    NavQueryFilter();

    /// Only polygons with a flag in the include mask and none in the exclude mask pass; flags 0 never do.
    bool PassFilter(const NavPoly& poly) const;
    /// The straight distance from `a` to `b` across the polygon, times the cost of its area, plus its own cost.
    float GetCost(const NavVector3& a, const NavVector3& b, const NavPoly& poly) const;

    float GetAreaCost(std::uint8_t area) const { return _areaCost[area]; }
    void SetAreaCost(std::uint8_t area, float cost) { _areaCost[area] = cost; }
    std::uint16_t IncludeFlags = 0xFFFF;
    std::uint16_t ExcludeFlags = 0;

private:
    std::array<float, 256> _areaCost{};
};

struct StraightPathVertex {
    enum Flag : int {
        Start = 1,
        End = 2,
        OffMeshConnection = 4,
    };

    /// The polygon the path enters at the point; 0 at its end.
    int PolyRef = 0;
    NavVector3 Position;
    int Flags = 0;
};

/// The corner points of a path.
struct StraightPath {
    void Clear() { Vertices.clear(); }
    int Count() const { return static_cast<int>(Vertices.size()); }

    std::vector<StraightPathVertex> Vertices;
};

/// Where a ray along the surface stopped: at a wall or, with `T` the largest float, nowhere before its end.
struct NavRaycastHit {
    /// The fraction of the way from the start to the end point.
    float T = 0;
    NavVector3 Normal;
    int HitEdgeIndex = 0;
};

/// Searches over a tiled mesh: nearest polygons, paths of polygons, their corner points and rays along the surface.
class NavMeshQuery {
public:
    NavMeshQuery(Velder::Ref<TiledNavMesh> navMesh, int maxNodes);

    /// The passing polygon nearest to `center` among those that overlap the box `center ± extents`, and the point on
    /// it nearest to `center`. Above or below a polygon only the height counts, less the tile's walkable climb.
    bool FindNearestPoly(const NavVector3& center, const NavVector3& extents, const NavQueryFilter& filter,
                         int& nearestRef, NavVector3& nearestPoint) const;
    /// The cheapest chain of polygons from the start to the end polygon; false when the end is out of reach or the
    /// search runs out of nodes first.
    bool FindPath(int startRef, int endRef, const NavVector3& startPos, const NavVector3& endPos,
                  const NavQueryFilter& filter, std::vector<int>& path) const;
    /// The corner points from `startPos` to `endPos` through a chain of polygons.
    bool FindStraightPath(const NavVector3& startPos, const NavVector3& endPos, const std::vector<int>& path,
                          StraightPath& straightPath) const;
    /// Walks the surface from the start point towards the end point and stops at the first wall or polygon that
    /// does not pass, recording the polygons it crossed.
    bool Raycast(int startRef, const NavVector3& startPos, const NavVector3& endPos, const NavQueryFilter& filter,
                 NavRaycastHit& hit, std::vector<int>& visited) const;

    /// The point of the polygon nearest to `pos`, and whether `pos` lies over it.
    bool ClosestPointOnPoly(int ref, const NavVector3& pos, NavVector3& closest, bool& over) const;
    /// The two ends of the edge from one polygon into the next, as seen walking across it.
    bool GetPortalPoints(int fromRef, int toRef, NavVector3& left, NavVector3& right) const;

    const Velder::Ref<TiledNavMesh>& NavMesh() const { return _navMesh; }

private:
    std::vector<int> PolysInBox(const NavTile& tile, const NavVector3& min, const NavVector3& max) const;

    Velder::Ref<TiledNavMesh> _navMesh;
    int _maxNodes = 0;
};

} // namespace Tessaro::Navigation
