/*
 * Looks up the built-in curves by ease type, and evaluates and inverts curves that are given as
 * points.
 */
#include "framework/core/easing/easing.h"

#include "engine/core/reflection/type_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tessaro::Utils {

void EasePoint::Describe(Velder::TypeBuilder<EasePoint>& type) {
    type.Field("x", &EasePoint::x);
    type.Field("y", &EasePoint::y);
}

} // namespace Tessaro::Utils

namespace Tessaro::Utils::Easing {

Function ToFunction(EaseType type) {
    // The order must match `EaseType`, whose values are the indices: `Linear` is 0 and
    // `OutCorvanBounce` 31. A negative value turns into a huge index in the cast and so gives null
    // as well.
    static constexpr std::array<Function, 32> curves{
        Linear,       InSine,     OutSine,   InOutSine, InQuad,     OutQuad,   InOutQuad,   InCubic,
        OutCubic,     InOutCubic, InQuart,   OutQuart,  InOutQuart, InQuint,   OutQuint,    InOutQuint,
        InExpo,       OutExpo,    InOutExpo, InCirc,    OutCirc,    InOutCirc, InElastic,   OutElastic,
        InOutElastic, InBack,     OutBack,   InOutBack, InBounce,   OutBounce, InOutBounce, OutCorvanBounce,
    };
    const auto index = static_cast<std::size_t>(type);
    return index < curves.size() ? curves[index] : nullptr;
}

float Custom(float t, float d, const std::vector<EasePoint>& points) {
    constexpr float verticalStepWidth = 0.00001f;
    if (points.empty()) {
        return 0;
    }
    const float u = t / d;
    // Searches from the end for the last point not after `u`, so the later point of a vertical
    // step wins. With points (0, 0), (0.5, 1), (1, 0) and `u` = 0.75, the segment starts at (0.5,
    // 1) and the result is 0.5.
    std::size_t index = points.size() - 1;
    while (index > 0 && !(points[index].x <= u)) {
        --index;
    }
    const EasePoint from = points[index];
    const EasePoint to = points[std::min(index + 1, points.size() - 1)];
    // From the last point on, both ends are the same point, so the curve holds its `y` and nothing
    // is divided by zero.
    if (std::abs(to.x - from.x) < verticalStepWidth) {
        return to.y;
    }
    return from.y + (u - from.x) / (to.x - from.x) * (to.y - from.y);
}

void InvertCustom(std::vector<EasePoint>& points) {
    for (EasePoint& point : points) {
        point = {1 - point.x, 1 - point.y};
    }
    // Reversing first keeps the two ends of a vertical step in their proper order.
    std::ranges::reverse(points);
    std::ranges::stable_sort(points, {}, &EasePoint::x);
}

float OutCorvanBounce(float t, float b, float c, float d) {
    // `w` runs from -1 to 0, which makes the factor of `c` 0 at the start and 1 at the end; it
    // peaks at about 1.51 when `t` / `d` is 4/9.
    const float w = t / d - 1;
    return c * (w * w * (6 * w + 5) + 1) + b;
}

} // namespace Tessaro::Utils::Easing
