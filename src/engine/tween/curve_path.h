#pragma once

#include "engine/core/maths/vector.h"

#include <vector>

namespace Velder {

enum class PathType { Linear, CatmullRom };

/// A line through points, measured so that it can be travelled at a constant speed.
class CurvePath {
public:
    CurvePath() = default;
    /// `resolution` is the number of samples by which each curved segment is measured.
    CurvePath(std::vector<Vector3> points, PathType type, bool closed = false, int resolution = 10);

    float Length() const { return _distances.empty() ? 0 : _distances.back(); }
    /// The distance is clamped to the path.
    Vector3 PointAt(float distance) const;
    /// Towards the point that lies `ahead` further on; near the end, along the last stretch of that length.
    Vector3 DirectionAt(float distance, float ahead = 0) const;

private:
    Vector3 Point(int index) const;
    Vector3 Sample(float segmentPosition) const;

    std::vector<Vector3> _points;
    std::vector<float> _distances;
    PathType _type = PathType::Linear;
    bool _closed = false;
    int _samplesPerSegment = 1;
};

} // namespace Velder
