#pragma once

#include "framework/simulation/navigation/nav_mesh_query.h"

#include <cstdint>
#include <vector>

namespace Tessaro::Navigation {

/// Answers path questions over one navigation mesh: is there a walkable path between two points and through which
/// corners, does a point lie on the mesh, how far can one walk straight towards a point. Area costs and the include
/// and exclude flags choose which polygons count and what they cost. One query at a time.
class Pathfinder final : public Velder::Object {
public:
    /// `extents` is the half-size of the box in which a point's polygon is sought.
    Pathfinder(Velder::Ref<TiledNavMesh> navMesh, const NavVector3& extents, int maxNodes);

    const Velder::Ref<TiledNavMesh> NavMesh;

    /// Area 0 is the null area and raises `ArgumentException`.
    void SetAreaCost(std::uint8_t area, float cost);
    void SetIncludeFlags(std::uint16_t flags);
    void SetExcludeFlags(std::uint16_t flags);

    /// The path runs from the start snapped onto the mesh to the end snapped onto it.
    bool TryGetPath(const NavVector3& startPoint, const NavVector3& endPoint, StraightPath& straightPath);
    /// True when the point's snapped position lies closer than `findRange`.
    bool IsPointInNavMesh(const NavVector3& testPoint, float findRange);
    /// With `hit.T` the largest float, the way is clear to the end point.
    bool TryRayCast(const NavVector3& startPoint, const NavVector3& endPoint, NavRaycastHit& hit);

private:
    NavVector3 _extents;
    NavQueryFilter _filter;
    NavMeshQuery _query;
    std::vector<int> _path;
};

namespace PathExtensions {

std::vector<NavVector3> ToVector3Array(const StraightPath& straightPath);

} // namespace PathExtensions

} // namespace Tessaro::Navigation
