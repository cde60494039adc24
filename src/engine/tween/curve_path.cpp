/*
 * Measures a line through points once, then answers questions by distance. The constructor walks
 * the path in even samples and records the length travelled up to each one. `PointAt` searches
 * that table, turns the distance into a position within a segment and lets `Sample` evaluate the
 * line there. Points and table must stay in step, so nothing changes either after construction.
 */
#include "engine/tween/curve_path.h"

#include "engine/core/maths/maths.h"

#include <algorithm>

namespace Velder {

CurvePath::CurvePath(std::vector<Vector3> points, PathType type, bool closed, int resolution)
    : _points(std::move(points)),
      _type(type),
      _closed(closed),
      _samplesPerSegment(type == PathType::Linear ? 1 : std::max(resolution, 1)) {
    if (_points.empty()) {
        return;
    }
    // A closed path has one more segment, from the last point back to the first: four points give
    // four segments, or three when open.
    const int segments = static_cast<int>(_points.size()) - (closed ? 0 : 1);
    Vector3 previous = _points.front();
    _distances.push_back(0);
    for (int sample = 1; sample <= segments * _samplesPerSegment; ++sample) {
        const Vector3 point = Sample(static_cast<float>(sample) / _samplesPerSegment);
        _distances.push_back(_distances.back() + Vector3::Distance(previous, point));
        previous = point;
    }
}

Vector3 CurvePath::PointAt(float distance) const {
    if (_points.empty()) {
        return {};
    }
    // Negated so that a NaN distance also lands on the end.
    if (!(distance < Length())) {
        return _closed ? _points.front() : _points.back();
    }
    const auto next = std::ranges::upper_bound(_distances, std::max(distance, 0.f));
    // With distances 0, 2, 5 and a distance of 3, `next` is the entry 5, so the sample is 1 + (3 -
    // 2) / (5 - 2), about 1.33. `upper_bound` steps past repeated distances, so the two entries
    // compared differ.
    const float sample = (next - _distances.begin() - 1) + Maths::InverseLerp(next[-1], *next, distance);
    return Sample(sample / _samplesPerSegment);
}

Vector3 CurvePath::DirectionAt(float distance, float ahead) const {
    const float stretch = std::min(std::max(ahead, Length() * 0.001f), Length());
    // On a path of length 10 with `ahead` 1, a distance of 9.7 is pulled back to 9 and looks
    // towards 10.
    const float from = Maths::Clamp(distance, 0.f, Length() - stretch);
    return (PointAt(from + stretch) - PointAt(from)).Normalized();
}

Vector3 CurvePath::Point(int index) const {
    const int count = static_cast<int>(_points.size());
    return _points[_closed ? Maths::Modulo(index, count) : Maths::Clamp(index, 0, count - 1)];
}

Vector3 CurvePath::Sample(float segmentPosition) const {
    // At the very end this is one past the last segment with `t` = 0, which yields `from`.
    const int segment = static_cast<int>(segmentPosition);
    const float t = segmentPosition - segment;
    const Vector3 from = Point(segment);
    const Vector3 to = Point(segment + 1);
    if (_type == PathType::Linear) {
        return from + (to - from) * t;
    }
    // An open end continues in a straight line, so that the path does not slow down there.
    const bool isFirst = !_closed && segment == 0;
    const bool isLast = !_closed && segment + 2 >= static_cast<int>(_points.size());
    const Vector3 leaving = isFirst ? to - from : (to - Point(segment - 1)) / 2;
    const Vector3 arriving = isLast ? to - from : (Point(segment + 2) - from) / 2;
    const Vector3 square = (to - from) * 3 - leaving * 2 - arriving;
    const Vector3 cube = (from - to) * 2 + leaving + arriving;
    return from + (leaving + (square + cube * t) * t) * t;
}

} // namespace Velder
