/*
 * Answers path, containment and ray questions by snapping points onto the mesh and handing the
 * rest to the mesh query. Each snap uses the same extents and filter, so the include and exclude
 * flags in force matter there as well as in the search. The path and ray calls share _path as
 * working space, so they must not overlap.
 */
#include "framework/simulation/navigation/pathfinder.h"

#include "engine/core/exception.h"

namespace Tessaro::Navigation {

// NavMesh is declared before _query, so the query is built from the member that already holds the
// mesh, not from the moved parameter.
Pathfinder::Pathfinder(Velder::Ref<TiledNavMesh> navMesh, const NavVector3& extents, int maxNodes)
    : NavMesh(std::move(navMesh)), _extents(extents), _query(NavMesh, maxNodes) {}

void Pathfinder::SetAreaCost(std::uint8_t area, float cost) {
    if (area == 0) {
        throw Velder::ArgumentException("Cannot assign cost to null {0} area");
    }
    _filter.SetAreaCost(area, cost);
}

void Pathfinder::SetIncludeFlags(std::uint16_t flags) {
    _filter.IncludeFlags = flags;
}

void Pathfinder::SetExcludeFlags(std::uint16_t flags) {
    _filter.ExcludeFlags = flags;
}

bool Pathfinder::TryGetPath(const NavVector3& startPoint, const NavVector3& endPoint, StraightPath& straightPath) {
    // Cleared first, so a failed snap leaves no corners of an earlier path behind.
    straightPath.Clear();
    int startRef = 0;
    int endRef = 0;
    NavVector3 start;
    NavVector3 end;
    if (!_query.FindNearestPoly(startPoint, _extents, _filter, startRef, start) ||
        !_query.FindNearestPoly(endPoint, _extents, _filter, endRef, end)) {
        return false;
    }
    _path.clear();
    if (!_query.FindPath(startRef, endRef, start, end, _filter, _path)) {
        return false;
    }
    return _query.FindStraightPath(start, end, _path, straightPath);
}

bool Pathfinder::IsPointInNavMesh(const NavVector3& testPoint, float findRange) {
    int ref = 0;
    NavVector3 snapped;
    if (!_query.FindNearestPoly(testPoint, _extents, _filter, ref, snapped)) {
        return false;
    }
    // Compares squares to spare a root, and strictly: a range of 0.5 tests against 0.25, and a
    // range of 0 accepts nothing.
    return NavVector3::DistanceSquared(snapped, testPoint) < findRange * findRange;
}

bool Pathfinder::TryRayCast(const NavVector3& startPoint, const NavVector3& endPoint, NavRaycastHit& hit) {
    int ref = 0;
    NavVector3 start;
    if (!_query.FindNearestPoly(startPoint, _extents, _filter, ref, start)) {
        hit = {};
        return false;
    }
    _path.clear();
    // Only the start is snapped; the end point goes in as given.
    return _query.Raycast(ref, start, endPoint, _filter, hit, _path);
}

std::vector<NavVector3> PathExtensions::ToVector3Array(const StraightPath& straightPath) {
    std::vector<NavVector3> points;
    for (const StraightPathVertex& vertex : straightPath.Vertices) {
        points.push_back(vertex.Position);
    }
    return points;
}

} // namespace Tessaro::Navigation
