/*
 * Answers position, path and ray queries on a tiled navigation mesh. A caller can turn positions
 * into polygon references with the nearest polygon search, join two references into a chain of
 * polygons, and then pull that chain tight into corner points; a ray needs only a starting
 * reference. Containment, clipping and turning are judged in the xz plane, with Y as height, while
 * lengths and costs use all three axes. Polygons may be wound either way, because the code derives
 * the direction from the signed area where it matters. The queries are const and keep their
 * working state in local variables, and a reference of 0 stands for no polygon.
 */
#include "framework/simulation/navigation/nav_mesh_query.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

namespace Tessaro::Navigation {

using Velder::Ref;

namespace {

/// A little under 1, so that the search still prefers the straighter of two equal routes.
constexpr float heuristicScale = 0.999f;

// Includes the height difference. Path costs and the search estimate both use it, which keeps them
// comparable.
float Distance(const NavVector3& a, const NavVector3& b) {
    return std::sqrt(NavVector3::DistanceSquared(a, b));
}

/// Positive when c lies clockwise of the ray from a through b, seen with x right and z up.
float TriArea2D(const NavVector3& a, const NavVector3& b, const NavVector3& c) {
    // With a at the origin, b one unit along z and c one unit along x, this gives 1 * 1 - 0 * 0 =
    // 1, so a positive value means right of the ray. Points in line give 0.
    const float abx = b.X - a.X;
    const float abz = b.Z - a.Z;
    const float acx = c.X - a.X;
    const float acz = c.Z - a.Z;
    return acx * abz - abx * acz;
}

// The tolerance is about 0.00006 units, compared as squares to avoid the root. Height counts, so
// two points directly above one another stay distinct.
bool SamePoint(const NavVector3& a, const NavVector3& b) {
    constexpr float threshold = 1.0f / 16384.0f;
    return NavVector3::DistanceSquared(a, b) < threshold * threshold;
}

// Keeps the polygon's own order, so corner j also starts edge j. Link edges and the edge numbers
// from ClipSegment rely on that.
std::vector<NavVector3> Corners(const NavTile& tile, const NavPoly& poly) {
    std::vector<NavVector3> corners;
    for (int j = 0; j < poly.VertexCount; ++j) {
        corners.push_back(tile.Verts[poly.Vertices[j]]);
    }
    return corners;
}

/// Twice the area in the xz plane; positive when the corners run counter-clockwise with x right and z up.
float SignedArea(const std::vector<NavVector3>& corners) {
    // For the unit square (0,0), (1,0), (1,1), (0,1) the four terms are 0, 1, 1 and 0, which makes
    // 2. Reversing the order gives -2.
    float area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const NavVector3& a = corners[i];
        const NavVector3& b = corners[(i + 1) % corners.size()];
        area += a.X * b.Z - b.X * a.Z;
    }
    return area;
}

// Counts the edges crossed by a line running from p towards larger x; an odd count means inside.
// This works for either winding.
bool InsideXZ(const std::vector<NavVector3>& corners, const NavVector3& p) {
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const NavVector3& a = corners[i];
        const NavVector3& b = corners[j];
        // Comparing with a strict sign on both ends gives a corner at the height of p to one side
        // only, so it is not counted twice. It also skips edges of constant z, so the division
        // below never has a zero divisor.
        if (((a.Z > p.Z) != (b.Z > p.Z)) && (p.X < (b.X - a.X) * (p.Z - a.Z) / (b.Z - a.Z) + a.X)) {
            inside = !inside;
        }
    }
    return inside;
}

/// The height of the surface under a point, from a triangle that holds it in the xz plane.
bool HeightInTriangle(const NavVector3& a, const NavVector3& b, const NavVector3& c, const NavVector3& p,
                      float& height) {
    // Solves p - a = u * (c - a) + v * (b - a) in the plane, so u is the weight of c and v the
    // weight of b.
    const float v0x = c.X - a.X;
    const float v0z = c.Z - a.Z;
    const float v1x = b.X - a.X;
    const float v1z = b.Z - a.Z;
    const float v2x = p.X - a.X;
    const float v2z = p.Z - a.Z;
    const float denom = v0x * v1z - v0z * v1x;
    // The triangle has no area seen from above, for instance because it stands upright, so no
    // height can be read from it.
    if (std::abs(denom) < 1e-12f) {
        return false;
    }
    const float u = (v1z * v2x - v1x * v2z) / denom;
    const float v = (v0x * v2z - v0z * v2x) / denom;
    // The tolerance is negative, which widens the triangle: weights down to -0.0001 and sums up to
    // 1.0001 pass. Without it, rounding could make both neighbours reject a point on their shared
    // edge.
    constexpr float epsilon = -1e-4f;
    if (u >= epsilon && v >= epsilon && u + v <= 1 - epsilon) {
        height = a.Y + (c.Y - a.Y) * u + (b.Y - a.Y) * v;
        return true;
    }
    return false;
}

// Tries the detail triangles first, then the flat polygon, then the mean corner height, and takes
// the first that answers. It needs at least one corner, as the mean divides by their number.
float SurfaceHeight(const NavTile& tile, int polyIndex, const std::vector<NavVector3>& corners, const NavVector3& p) {
    float height = 0;
    if (static_cast<std::size_t>(polyIndex) < tile.DetailMeshes.size()) {
        const NavDetailMeshData& detail = tile.DetailMeshes[polyIndex];
        for (int t = 0; t < detail.TriangleCount; ++t) {
            const NavDetailTriangleData& tri = tile.DetailTris[detail.TriangleIndex + t];
            // Triangle corners count from the start of this polygon's own vertices: with
            // VertexIndex 40, corner 2 is DetailVerts[42].
            const auto vertex = [&](int i) { return tile.DetailVerts[detail.VertexIndex + i]; };
            if (HeightInTriangle(vertex(tri.Vertex0), vertex(tri.Vertex1), vertex(tri.Vertex2), p, height)) {
                return height;
            }
        }
    }
    // Fans the convex polygon out from corner 0: five corners give the triangles 0-1-2, 0-2-3 and
    // 0-3-4. Writing i + 1 < size avoids subtracting from an unsigned size that may be 0.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        if (HeightInTriangle(corners[0], corners[i], corners[i + 1], p, height)) {
            return height;
        }
    }
    float sum = 0;
    for (const NavVector3& corner : corners) {
        sum += corner.Y;
    }
    return sum / static_cast<float>(corners.size());
}

/// The point of the segment nearest to p in the xz plane, with the segment's height there.
NavVector3 ClosestOnSegmentXZ(const NavVector3& a, const NavVector3& b, const NavVector3& p) {
    const float dx = b.X - a.X;
    const float dz = b.Z - a.Z;
    const float length = dx * dx + dz * dz;
    // A segment with no extent in the plane yields its start point. Otherwise, on a segment from x
    // = 0 to x = 10, a point at x = 13 gives 1.3, which the clamp turns into the far end.
    float t = length > 0 ? ((p.X - a.X) * dx + (p.Z - a.Z) * dz) / length : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return NavVector3::Lerp(a, b, t);
}

/// Clips the segment to the convex polygon in the xz plane: the fractions where it enters and leaves, and the edges
/// it crosses there (-1 for none).
bool ClipSegment(const std::vector<NavVector3>& corners, const NavVector3& p0, const NavVector3& p1, float& tmin,
                 float& tmax, int& segMin, int& segMax) {
    constexpr float epsilon = 1e-8f;
    tmin = 0;
    tmax = 1;
    segMin = -1;
    segMax = -1;
    // Flips the normals of a clockwise polygon, so that they point inwards for either winding.
    const float winding = SignedArea(corners) >= 0 ? 1.0f : -1.0f;
    const float dx = p1.X - p0.X;
    const float dz = p1.Z - p0.Z;
    for (std::size_t j = 0; j < corners.size(); ++j) {
        const NavVector3& a = corners[j];
        const NavVector3& b = corners[(j + 1) % corners.size()];
        // The inward normal of the edge.
        const float nx = -(b.Z - a.Z) * winding;
        const float nz = (b.X - a.X) * winding;
        // num tells how far p0 lies on the inner side of the edge, and den how much that changes
        // over the whole segment, both scaled by the edge length.
        const float num = (p0.X - a.X) * nx + (p0.Z - a.Z) * nz;
        const float den = dx * nx + dz * nz;
        // The segment runs along the edge direction. It misses the polygon if it lies on the outer
        // side; otherwise this edge sets no limit.
        if (std::abs(den) < epsilon) {
            if (num < 0) {
                return false;
            }
            continue;
        }
        // Where num + t * den reaches 0. Starting 2 inside and moving 8 outwards gives num = 2 and
        // den = -8, so the segment leaves at t = 0.25.
        const float t = -num / den;
        // A growing distance means entering, a shrinking one leaving. The latest entry and the
        // earliest exit win, and segMax stays -1 when the segment ends inside or exactly on the
        // border.
        if (den > 0) {
            if (t > tmin) {
                tmin = t;
                segMin = static_cast<int>(j);
            }
        } else if (t < tmax) {
            tmax = t;
            segMax = static_cast<int>(j);
        }
        if (tmin > tmax) {
            return false;
        }
    }
    return true;
}

int Quantised(float value, float origin, float factor, bool up) {
    const float q = (value - origin) * factor;
    return static_cast<int>(up ? std::ceil(q) : std::floor(q));
}

} // namespace

NavQueryFilter::NavQueryFilter() {
    // A factor of 1 makes cost equal distance by default. The zeros from the member's initialiser
    // would make every area free to cross.
    _areaCost.fill(1.0f);
}

bool NavQueryFilter::PassFilter(const NavPoly& poly) const {
    // Exclusion wins: flags 5 with include mask 1 and exclude mask 4 match both masks, so the
    // polygon fails.
    return (poly.Flags & IncludeFlags) != 0 && (poly.Flags & ExcludeFlags) == 0;
}

float NavQueryFilter::GetCost(const NavVector3& a, const NavVector3& b, const NavPoly& poly) const {
    // The polygon's own cost is charged once per call whatever the distance: 10 units at area cost
    // 2 with an extra cost of 3 make 23.
    return Distance(a, b) * _areaCost[poly.Area] + poly.Cost;
}

// maxNodes caps the nodes FindPath may create, and with 0 or less it finds no path. Raycast also
// uses it in its step limit.
NavMeshQuery::NavMeshQuery(Ref<TiledNavMesh> navMesh, int maxNodes)
    : _navMesh(std::move(navMesh)), _maxNodes(maxNodes) {}

// Compares bounding boxes only, so a returned polygon may still lie outside the query box. The
// caller has to measure the real distance.
std::vector<int> NavMeshQuery::PolysInBox(const NavTile& tile, const NavVector3& min, const NavVector3& max) const {
    std::vector<int> found;
    // Takes the smaller of the two counts, so the walk stays inside the array even if the stored
    // count is larger.
    const int nodeCount = std::min(tile.BvNodeCount, static_cast<int>(tile.BVTree.size()));
    if (nodeCount > 0) {
        const NavVector3& origin = tile.Bounds.Min;
        const float f = tile.BvQuantFactor;
        const NavPolyVertex qmin{Quantised(min.X, origin.X, f, false), Quantised(min.Y, origin.Y, f, false),
                                 Quantised(min.Z, origin.Z, f, false)};
        const NavPolyVertex qmax{Quantised(max.X, origin.X, f, true), Quantised(max.Y, origin.Y, f, true),
                                 Quantised(max.Z, origin.Z, f, true)};
        int i = 0;
        while (i < nodeCount) {
            const NavBVTreeNode& node = tile.BVTree[i];
            const NavPolyBounds& b = node.Bounds;
            const bool overlap = qmin.X <= b.Max.X && qmax.X >= b.Min.X && qmin.Y <= b.Max.Y && qmax.Y >= b.Min.Y &&
                                 qmin.Z <= b.Max.Z && qmax.Z >= b.Min.Z;
            // A node with a negative index is a branch, and the index says how many nodes to
            // advance to pass its subtree.
            const bool leaf = node.Index >= 0;
            if (leaf && overlap && node.Index < static_cast<int>(tile.Polys.size())) {
                found.push_back(node.Index);
            }
            // An overlapping branch continues with the node right after it, and so does a leaf. A
            // missed branch at position 4 with index -6 jumps to 10. The lower bound of 1
            // guarantees progress.
            i += overlap || leaf ? 1 : std::max(1, -node.Index);
        }
        return found;
    }
    // A tile without a tree gets a box worked out for each polygon instead.
    for (int p = 0; p < static_cast<int>(tile.Polys.size()); ++p) {
        const NavPoly& poly = tile.Polys[p];
        if (poly.VertexCount == 0) {
            continue;
        }
        // Starts from a real corner rather than from zero, which would stretch the box to the
        // origin. That is why polygons without vertices are skipped first.
        NavBBox3 box{tile.Verts[poly.Vertices[0]], tile.Verts[poly.Vertices[0]]};
        for (const NavVector3& corner : Corners(tile, poly)) {
            box.Min = {std::min(box.Min.X, corner.X), std::min(box.Min.Y, corner.Y), std::min(box.Min.Z, corner.Z)};
            box.Max = {std::max(box.Max.X, corner.X), std::max(box.Max.Y, corner.Y), std::max(box.Max.Z, corner.Z)};
        }
        if (min.X <= box.Max.X && max.X >= box.Min.X && min.Y <= box.Max.Y && max.Y >= box.Min.Y &&
            min.Z <= box.Max.Z && max.Z >= box.Min.Z) {
            found.push_back(p);
        }
    }
    return found;
}

// On false, because the reference does not resolve or the polygon has no corners, both outputs
// keep the caller's values.
bool NavMeshQuery::ClosestPointOnPoly(int ref, const NavVector3& pos, NavVector3& closest, bool& over) const {
    Ref<NavTile> tile;
    int index = 0;
    if (!_navMesh->TryGetTileAndPolyByRef(ref, tile, index)) {
        return false;
    }
    const NavPoly& poly = tile->Polys[index];
    const std::vector<NavVector3> corners = Corners(*tile, poly);
    if (corners.empty()) {
        return false;
    }
    // Fewer than three corners enclose no area, so such a polygon is handled as a segment below.
    over = corners.size() >= 3 && InsideXZ(corners, pos);
    if (over) {
        closest = {pos.X, SurfaceHeight(*tile, index, corners, pos), pos.Z};
        return true;
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t j = 0; j < corners.size(); ++j) {
        const NavVector3 candidate = ClosestOnSegmentXZ(corners[j], corners[(j + 1) % corners.size()], pos);
        const float dx = candidate.X - pos.X;
        const float dz = candidate.Z - pos.Z;
        // Edges are ranked by distance in the plane only; the height of the result is whatever the
        // chosen edge has there.
        if (dx * dx + dz * dz < best) {
            best = dx * dx + dz * dz;
            closest = candidate;
        }
    }
    return true;
}

bool NavMeshQuery::FindNearestPoly(const NavVector3& center, const NavVector3& extents, const NavQueryFilter& filter,
                                   int& nearestRef, NavVector3& nearestPoint) const {
    // Set up front, so that a search that finds nothing leaves 0 and the centre itself.
    nearestRef = 0;
    nearestPoint = center;
    const NavVector3 min = center - extents;
    const NavVector3 max = center + extents;
    float nearest = std::numeric_limits<float>::max();
    for (const Ref<NavTile>& tile : _navMesh->Tiles()) {
        for (const int index : PolysInBox(*tile, min, max)) {
            const NavPoly& poly = tile->Polys[index];
            if (poly.PolyType != NavPolyType::Ground || !filter.PassFilter(poly)) {
                continue;
            }
            const int ref = _navMesh->PolyRef(tile, index);
            NavVector3 closest;
            bool over = false;
            if (!ClosestPointOnPoly(ref, center, closest, over)) {
                continue;
            }
            float distance = NavVector3::DistanceSquared(center, closest);
            if (over) {
                // Height within the climb costs nothing: with a climb of 0.5, a gap of 0.3 counts
                // as 0 and a gap of 2 as 1.5, squared to 2.25. The square matches the squared
                // distances of polygons that are not under the centre.
                const float gap = std::max(0.0f, std::abs(center.Y - closest.Y) - tile->WalkableClimb);
                distance = gap * gap;
            }
            // A strict comparison lets the first polygon found win a tie, so the result depends on
            // the order of tiles and polygons.
            if (distance < nearest) {
                nearest = distance;
                nearestRef = ref;
                nearestPoint = closest;
            }
        }
    }
    return nearestRef != 0;
}

bool NavMeshQuery::GetPortalPoints(int fromRef, int toRef, NavVector3& left, NavVector3& right) const {
    Ref<NavTile> tile;
    int index = 0;
    if (!_navMesh->TryGetTileAndPolyByRef(fromRef, tile, index)) {
        return false;
    }
    const NavPoly& poly = tile->Polys[index];
    for (const NavLink& link : poly.Links) {
        if (link.Reference != toRef) {
            continue;
        }
        const std::vector<NavVector3> corners = Corners(*tile, poly);
        const NavVector3& v0 = corners[link.Edge];
        const NavVector3& v1 = corners[(link.Edge + 1) % corners.size()];
        // Leaving a counter-clockwise polygon, its edge runs from right to left.
        const bool counterClockwise = SignedArea(corners) >= 0;
        // For a counter-clockwise square, the bottom edge runs from (0,0) to (1,0). Walking out
        // downwards, the larger x is on the left, which is v1.
        left = counterClockwise ? v1 : v0;
        right = counterClockwise ? v0 : v1;
        return true;
    }
    return false;
}

// A best-first search (A*) over links. Only neighbours go through the filter, so the start polygon
// is accepted whatever its flags.
bool NavMeshQuery::FindPath(int startRef, int endRef, const NavVector3& startPos, const NavVector3& endPos,
                            const NavQueryFilter& filter, std::vector<int>& path) const {
    path.clear();
    Ref<NavTile> tile;
    int index = 0;
    // tile and index only receive the lookups here; what counts is that both references resolve.
    if (!_navMesh->TryGetTileAndPolyByRef(startRef, tile, index) ||
        !_navMesh->TryGetTileAndPolyByRef(endRef, tile, index) || _maxNodes <= 0) {
        return false;
    }
    if (startRef == endRef) {
        path.push_back(startRef);
        return true;
    }

    // parent is a position in the node list, or -1 for the start. Positions stay valid as the list
    // grows, whereas references into it would not.
    struct Node {
        int ref = 0;
        int parent = -1;
        NavVector3 pos;
        float cost = 0;
        float total = 0;
        bool closed = false;
    };
    std::vector<Node> nodes;
    std::unordered_map<int, int> nodeOf;
    using Entry = std::pair<float, int>;
    // std::greater puts the smallest total on top; equal totals go to the lower node index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;

    nodes.push_back({startRef, -1, startPos, 0, Distance(startPos, endPos) * heuristicScale});
    nodeOf[startRef] = 0;
    open.push({nodes[0].total, 0});
    int reached = -1;
    while (!open.empty()) {
        const auto [total, bestIndex] = open.top();
        open.pop();
        // The queue cannot change an entry in place, so an improved node is pushed again and its
        // older, dearer entry is dropped here.
        if (nodes[bestIndex].closed || total > nodes[bestIndex].total) {
            continue;
        }
        nodes[bestIndex].closed = true;
        // A copy, because adding neighbours below may move the list's storage.
        const Node best = nodes[bestIndex];
        // The end is accepted when taken from the queue, not when first seen, so a cheaper way
        // into it can still replace the first one.
        if (best.ref == endRef) {
            reached = bestIndex;
            break;
        }
        Ref<NavTile> bestTile;
        int bestPoly = 0;
        _navMesh->TryGetTileAndPolyByRef(best.ref, bestTile, bestPoly);
        const NavPoly& poly = bestTile->Polys[bestPoly];
        for (const NavLink& link : poly.Links) {
            const int neighbourRef = link.Reference;
            Ref<NavTile> neighbourTile;
            int neighbourPoly = 0;
            if ((best.parent >= 0 && nodes[best.parent].ref == neighbourRef) ||
                !_navMesh->TryGetTileAndPolyByRef(neighbourRef, neighbourTile, neighbourPoly)) {
                continue;
            }
            const NavPoly& neighbour = neighbourTile->Polys[neighbourPoly];
            if (!filter.PassFilter(neighbour)) {
                continue;
            }
            auto known = nodeOf.find(neighbourRef);
            NavVector3 pos;
            if (known != nodeOf.end()) {
                pos = nodes[known->second].pos;
            } else {
                // A full list only stops new polygons from joining. Those already known can still
                // be improved, and the search goes on with them.
                if (static_cast<int>(nodes.size()) >= _maxNodes) {
                    continue;
                }
                NavVector3 left;
                NavVector3 right;
                if (!GetPortalPoints(best.ref, neighbourRef, left, right)) {
                    continue;
                }
                // A polygon is represented by the middle of the edge through which it was first
                // reached. Later routes into it keep that point, even through another edge.
                pos = NavVector3::Lerp(left, right, 0.5f);
            }
            // The step from best.pos to pos crosses the current polygon, so its area sets the
            // price, not the neighbour's.
            float cost = best.cost + filter.GetCost(best.pos, pos, poly);
            float heuristic = Distance(pos, endPos) * heuristicScale;
            // Adds the last leg inside the end polygon and drops the estimate, so the total is the
            // cost of the whole route and can be compared with the other entries.
            if (neighbourRef == endRef) {
                cost += filter.GetCost(pos, endPos, neighbour);
                heuristic = 0;
            }
            if (known != nodeOf.end()) {
                // The position is unchanged, so the estimates are equal and comparing totals
                // amounts to comparing costs.
                if (cost + heuristic >= nodes[known->second].total) {
                    continue;
                }
                Node& node = nodes[known->second];
                // Clearing the closed flag lets an already expanded node be expanded again with
                // its lower cost.
                node = {neighbourRef, bestIndex, pos, cost, cost + heuristic, false};
                open.push({node.total, known->second});
            } else {
                nodes.push_back({neighbourRef, bestIndex, pos, cost, cost + heuristic, false});
                const int added = static_cast<int>(nodes.size()) - 1;
                nodeOf[neighbourRef] = added;
                open.push({nodes[added].total, added});
            }
        }
    }
    if (reached < 0) {
        return false;
    }
    // Follows the parents from the end until the start's -1, which yields the chain backwards.
    for (int i = reached; i >= 0; i = nodes[i].parent) {
        path.push_back(nodes[i].ref);
    }
    std::reverse(path.begin(), path.end());
    return true;
}

bool NavMeshQuery::FindStraightPath(const NavVector3& startPos, const NavVector3& endPos, const std::vector<int>& path,
                                    StraightPath& straightPath) const {
    straightPath.Clear();
    if (path.empty()) {
        return false;
    }
    // Merges a point that coincides with the last one, keeping the newer reference and both flags.
    // If start and end coincide with no corner between, one vertex with flags 1 | 2 = 3 remains.
    const auto append = [&](const NavVector3& pos, int ref, int flags) {
        if (!straightPath.Vertices.empty() && SamePoint(straightPath.Vertices.back().Position, pos)) {
            straightPath.Vertices.back().PolyRef = ref;
            straightPath.Vertices.back().Flags |= flags;
            return;
        }
        straightPath.Vertices.push_back({ref, pos, flags});
    };
    append(startPos, path.front(), StraightPathVertex::Start);

    // The funnel: tighten the two sides portal by portal; where one side crosses the other, its end is a corner.
    NavVector3 apex = startPos;
    // The funnel starts closed, with both sides on the apex. The SamePoint tests below recognise
    // this and accept the next portal as it is.
    NavVector3 portalLeft = startPos;
    NavVector3 portalRight = startPos;
    int apexIndex = 0;
    int leftIndex = 0;
    int rightIndex = 0;
    const int count = static_cast<int>(path.size());
    for (int i = 0; i < count; ++i) {
        // The last polygon has no portal out, so the end point serves as both sides and closes the
        // funnel.
        NavVector3 left = endPos;
        NavVector3 right = endPos;
        if (i + 1 < count && !GetPortalPoints(path[i], path[i + 1], left, right)) {
            break;
        }
        // Passes when the new right end does not widen the funnel. A wider one is ignored and the
        // old side stays.
        if (TriArea2D(apex, portalRight, right) <= 0) {
            if (SamePoint(apex, portalRight) || TriArea2D(apex, portalLeft, right) > 0) {
                portalRight = right;
                rightIndex = i;
            } else {
                // The right side has crossed the left one, so the path has to bend around the left
                // end.
                apex = portalLeft;
                apexIndex = leftIndex;
                // Portal k lies between path[k] and path[k + 1], so the polygon entered at the
                // corner is the one after its index.
                append(apex, apexIndex + 1 < count ? path[apexIndex + 1] : 0, 0);
                portalRight = apex;
                rightIndex = apexIndex;
                // Together with the loop's increment this resumes at the portal after the corner,
                // so portals already seen are measured again from the new apex.
                i = apexIndex;
                continue;
            }
        }
        // The mirror image for the left side, with the signs reversed and the right end as the
        // corner.
        if (TriArea2D(apex, portalLeft, left) >= 0) {
            if (SamePoint(apex, portalLeft) || TriArea2D(apex, portalRight, left) < 0) {
                portalLeft = left;
                leftIndex = i;
            } else {
                apex = portalRight;
                apexIndex = rightIndex;
                append(apex, apexIndex + 1 < count ? path[apexIndex + 1] : 0, 0);
                portalLeft = apex;
                leftIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    append(endPos, 0, StraightPathVertex::End);
    return true;
}

// Returns false only when the start reference does not resolve. True does not mean a wall was hit;
// the caller tells that from hit.T.
bool NavMeshQuery::Raycast(int startRef, const NavVector3& startPos, const NavVector3& endPos,
                           const NavQueryFilter& filter, NavRaycastHit& hit, std::vector<int>& visited) const {
    hit = {};
    visited.clear();
    Ref<NavTile> tile;
    int index = 0;
    if (!_navMesh->TryGetTileAndPolyByRef(startRef, tile, index)) {
        return false;
    }
    int current = startRef;
    // Bounds the number of steps, whatever the links say.
    for (int guard = 0; current != 0 && guard <= _maxNodes + static_cast<int>(tile->Polys.size()); ++guard) {
        _navMesh->TryGetTileAndPolyByRef(current, tile, index);
        const NavPoly& poly = tile->Polys[index];
        const std::vector<NavVector3> corners = Corners(*tile, poly);
        float tmin = 0;
        float tmax = 0;
        int segMin = -1;
        int segMax = -1;
        if (!ClipSegment(corners, startPos, endPos, tmin, tmax, segMin, segMax)) {
            return true;
        }
        visited.push_back(current);
        // Keeps the fraction from moving backwards between polygons.
        hit.T = std::max(hit.T, tmax);
        // No exit edge means that the end point lies in this polygon, so the ray was not stopped.
        if (segMax < 0) {
            hit.T = std::numeric_limits<float>::max();
            return true;
        }
        int next = 0;
        for (const NavLink& link : poly.Links) {
            Ref<NavTile> neighbourTile;
            int neighbourPoly = 0;
            // Follows the first link on the exit edge whose polygon passes the filter and has not
            // been crossed yet. If there is none, the edge counts as a wall.
            if (link.Edge == segMax && _navMesh->TryGetTileAndPolyByRef(link.Reference, neighbourTile, neighbourPoly) &&
                filter.PassFilter(neighbourTile->Polys[neighbourPoly]) &&
                std::ranges::find(visited, link.Reference) == visited.end()) {
                next = link.Reference;
                break;
            }
        }
        if (next == 0) {
            const NavVector3& a = corners[segMax];
            const NavVector3& b = corners[(segMax + 1) % corners.size()];
            const float winding = SignedArea(corners) >= 0 ? 1.0f : -1.0f;
            // The wall faces back into the polygon, towards where the ray came from.
            const float nx = -(b.Z - a.Z) * winding;
            const float nz = (b.X - a.X) * winding;
            const float length = std::sqrt(nx * nx + nz * nz);
            // The normal is level and of length 1, or zero if the edge has no extent in the plane.
            hit.Normal = length > 0 ? NavVector3{nx / length, 0, nz / length} : NavVector3{};
            hit.HitEdgeIndex = segMax;
            return true;
        }
        current = next;
    }
    return true;
}

} // namespace Tessaro::Navigation
