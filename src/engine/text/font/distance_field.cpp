/*
 * Turns a map of how much of each pixel a shape covers into a larger map of distances to the
 * shape's edge. Pixels on the edge first estimate where it runs, then two sweeps spread the
 * nearest edge point to the others, and the distances are finally scaled to bytes. Seeding must
 * come before the sweeps, which only pass on what they find.
 */
#include "engine/text/font/distance_field.h"

#include <algorithm>
#include <cmath>

namespace Velder {
namespace {

/// The way from a pixel's centre to the nearest known point of the shape's edge.
struct WayToEdge {
    // Stands for no edge found yet: about 14,000 pixels away, so a nearer edge point replaces it.
    float x = 1e4f;
    float y = 1e4f;

    float LengthSquared() const { return x * x + y * y; }
};

/// Finds the edge inside the pixels it crosses, then hands the nearest edge point on from neighbour to neighbour.
class EdgeFinder {
public:
    EdgeFinder(const GreyMap& coverage, int margin)
        : _coverage(coverage),
          _margin(margin),
          _width(coverage.width + 2 * margin),
          _height(coverage.height + 2 * margin),
          _ways(static_cast<std::size_t>(_width) * _height) {
        for (int y = margin - 1; y <= _height - margin; ++y) {
            for (int x = margin - 1; x <= _width - margin; ++x) {
                Seed(x, y);
            }
        }
        Sweep(1);
        Sweep(-1);
    }

    /// Positive inside the shape.
    float SignedDistance(int x, int y) const {
        const float distance = std::sqrt(_ways[y * _width + x].LengthSquared());
        // The ways carry no sign, so coverage decides the side; a pixel covered exactly by half
        // counts as inside.
        return Coverage(x, y) >= 0.5f ? distance : -distance;
    }

private:
    float Coverage(int x, int y) const {
        x -= _margin;
        y -= _margin;
        if (x < 0 || y < 0 || x >= _coverage.width || y >= _coverage.height) {
            // Everything beyond the map is empty, so a shape that touches the border has its edge
            // there.
            return 0;
        }
        return static_cast<float>(_coverage.values[y * _coverage.width + x]) / 255;
    }

    void Seed(int x, int y) {
        const float covered = Coverage(x, y);
        const float left = Coverage(x - 1, y);
        const float right = Coverage(x + 1, y);
        const float below = Coverage(x, y - 1);
        const float above = Coverage(x, y + 1);
        const bool touchesEmpty = std::min({left, right, below, above}) == 0;
        // A fully covered pixel still counts as an edge pixel if one of its four neighbours is
        // empty, since the edge then runs along their common side.
        if (covered == 0 || (covered == 1 && !touchesEmpty)) {
            return;
        }
        const float rising = Coverage(x + 1, y + 1) - Coverage(x - 1, y - 1);
        const float falling = Coverage(x + 1, y - 1) - Coverage(x - 1, y + 1);
        // The slope of the coverage, with straight neighbours weighing twice as much as diagonal
        // ones; it points into the shape.
        const float inwardX = 2 * (right - left) + rising + falling;
        const float inwardY = 2 * (above - below) + rising - falling;
        const float length = std::hypot(inwardX, inwardY);
        // With no slope there is no direction, so the pixel is left to the sweeps.
        if (length > 0) {
            // For a vertical edge with the shape to the right, a pixel covered by 0.25 gets the
            // way (0.25, 0), and a full one beside an empty one gets (-0.5, 0).
            const float toEdge = (0.5f - covered) / length;
            _ways[y * _width + x] = {inwardX * toEdge, inwardY * toEdge};
        }
    }

    // Each row takes from the row before it in the direction of the sweep and from the left, then
    // runs back to take from the right. The second sweep brings in edges from the other side.
    void Sweep(int step) {
        for (int y = step > 0 ? 0 : _height - 1; y >= 0 && y < _height; y += step) {
            for (int x = 0; x < _width; ++x) {
                Consider(x, y, -1, 0);
                Consider(x, y, -1, -step);
                Consider(x, y, 0, -step);
                Consider(x, y, 1, -step);
            }
            for (int x = _width - 1; x >= 0; --x) {
                Consider(x, y, 1, 0);
            }
        }
    }

    void Consider(int x, int y, int stepX, int stepY) {
        if (x + stepX < 0 || x + stepX >= _width || y + stepY < 0 || y + stepY >= _height) {
            return;
        }
        const WayToEdge& known = _ways[(y + stepY) * _width + x + stepX];
        // A left neighbour whose way is (-0.5, 0) offers (-1.5, 0).
        const WayToEdge offered{known.x + static_cast<float>(stepX), known.y + static_cast<float>(stepY)};
        WayToEdge& own = _ways[y * _width + x];
        if (offered.LengthSquared() < own.LengthSquared()) {
            own = offered;
        }
    }

    // Held by reference, so the map must outlive the finder. `_ways` stays below the sizes because
    // members are initialised in this order.
    const GreyMap& _coverage;
    int _margin;
    int _width;
    int _height;
    std::vector<WayToEdge> _ways;
};

} // namespace

GreyMap MakeDistanceField(const GreyMap& coverage, int spread) {
    const EdgeFinder edges(coverage, spread);
    GreyMap field{coverage.width + 2 * spread, coverage.height + 2 * spread, {}};
    field.values.reserve(static_cast<std::size_t>(field.width) * field.height);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            // The edge lies at the middle of the range. With a spread of 4, distance 0 gives 128,
            // 2 pixels inside gives 191, and 4 or more outside gives 0. The spread must be above
            // zero, as it divides.
            const float value = 0.5f + edges.SignedDistance(x, y) / static_cast<float>(2 * spread);
            field.values.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)));
        }
    }
    return field;
}

} // namespace Velder
