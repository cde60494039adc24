/*
 * Turns the positions of an entity's child transforms into a convex outline with a bottom and a
 * top height, to be drawn as debug lines or exported. Drawing gizmos and exporting both start with
 * CalculateData, which refills the stored hull and heights, and then ask ValidateData whether the
 * hull has enough corners. Draw works from that stored state alone, so calling it directly shows
 * the result of the last calculation.
 */
#include "framework/simulation/navigation/convex_volume_marker.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/debug_lines.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/tags/export_configuration.h"

#include <algorithm>

namespace Tessaro::Navigation {

using Velder::Vector3;

void ConvexVolumeMarker::Describe(Velder::TypeBuilder<ConvexVolumeMarker>& type) {
    type.Field("Color", &ConvexVolumeMarker::Color);
    type.Field("Height", &ConvexVolumeMarker::Height);
}
VELDER_REGISTER(ConvexVolumeMarker);

void ConvexVolumeMarker::CalculateData() {
    const std::vector<Velder::Ref<Velder::Transform>> children = GetTransform()->Children();
    // std::ranges::min needs at least one point, so this return has to come before it.
    if (children.empty()) {
        return;
    }
    _exportData = GetComponent<Exporter::ExportConfiguration>();
    std::vector<Vector3> points;
    for (const Velder::Ref<Velder::Transform>& child : children) {
        points.push_back(child->Position());
    }
    _min = std::ranges::min(points, {}, &Vector3::y).y;
    _max = _min + Height;
    // ConvexHull writes by index and does not grow its output, so the list has room for the case
    // where every point is a corner.
    std::vector<int> hull(points.size());
    const int count = ConvexHull(points, hull);
    _vertices.clear();
    for (int i = 0; i < count; ++i) {
        _vertices.push_back(points[hull[i]]);
    }
}

bool ConvexVolumeMarker::ValidateData() const {
    return _vertices.size() >= 3;
}

void ConvexVolumeMarker::Draw(bool valid) {
    Color.a = valid ? 1.0f : 0.3f;
    const std::size_t count = _vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = _vertices[i];
        // The modulo closes the outline: with 4 corners, i = 3 is joined to corner 0.
        const Vector3& q = _vertices[(i + 1) % count];
        const Vector3 bottom{p.x, _min, p.z};
        const Vector3 top{p.x, _max, p.z};
        Velder::DebugLines::DrawSphere(top, 0.1f, Color);
        Velder::DebugLines::DrawSphere(bottom, 0.1f, Color);
        Velder::DebugLines::DrawLine(bottom, top, Color);
        Velder::DebugLines::DrawLine(bottom, {q.x, _min, q.z}, Color);
        Velder::DebugLines::DrawLine(top, {q.x, _max, q.z}, Color);
    }
}

void ConvexVolumeMarker::OnDrawGizmos() {
    CalculateData();
    Draw(ValidateData());
}

std::optional<ConvexVolumeMarker::ExportData> ConvexVolumeMarker::GetExportData() {
    CalculateData();
    if (!ValidateData()) {
        return std::nullopt;
    }
    ExportData data;
    for (const Vector3& vertex : _vertices) {
        data.Vertices.push_back({vertex.x, vertex.y, vertex.z});
    }
    data.Hmin = _min;
    data.Hmax = _max;
    if (_exportData) {
        data.Tag = _exportData->Tags;
    }
    const Utils::TagSet::Tags tags = data.Tag.ToArray();
    // The first tag doubles as the area name; without tags the area is empty.
    data.Area = tags.empty() ? std::string() : tags.front();
    return data;
}

int ConvexVolumeMarker::ConvexHull(const std::vector<Vector3>& pts, std::vector<int>& outPts) {
    const int n = static_cast<int>(pts.size());
    if (n == 0) {
        return 0;
    }
    int start = 0;
    for (int i = 1; i < n; ++i) {
        // The point with the smallest x, then the smallest z, is certain to be a corner of the
        // hull, which the walk needs for its start.
        if (Cmppt(pts[i], pts[start])) {
            start = i;
        }
    }
    // Squared lengths in the xz plane are enough, as they are only compared with each other.
    const auto distance = [&](int from, int to) {
        const float dx = pts[to].x - pts[from].x;
        const float dz = pts[to].z - pts[from].z;
        return dx * dx + dz * dz;
    };
    int hull = start;
    int count = 0;
    while (true) {
        // Also bounds the walk, should rounding keep it from returning to its start.
        if (count >= static_cast<int>(outPts.size())) {
            throw Velder::OutOfRangeException("The hull has more points than were given");
        }
        outPts[count++] = hull;
        int candidate = 0;
        for (int j = 1; j < n; ++j) {
            const Vector3& a = pts[hull];
            const Vector3& b = pts[candidate];
            const Vector3& c = pts[j];
            // A negative turn puts c outside the line from a to b, so c replaces the candidate.
            // For the xz corners (0,0), (1,0), (1,1), (0,1), standing at (1,0) with candidate
            // (0,0), the point (1,1) gives -1 * 1 - 0 * 0 = -1 and is taken; (0,1) then gives 1
            // and is not. The whole walk yields 0, 1, 2, 3.
            const float turn = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
            // Of points on one line from here, the farthest comes next, so that none is visited twice.
            if (candidate == hull || turn < 0 || (turn == 0 && distance(hull, j) > distance(hull, candidate))) {
                candidate = j;
            }
        }
        hull = candidate;
        if (candidate == outPts[0]) {
            break;
        }
    }
    return count;
}

bool ConvexVolumeMarker::Left(const Vector3& a, const Vector3& b, const Vector3& c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x) < 0;
}

bool ConvexVolumeMarker::Cmppt(const Vector3& a, const Vector3& b) {
    return a.x < b.x || (a.x == b.x && a.z < b.z);
}

} // namespace Tessaro::Navigation
