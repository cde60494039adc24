#pragma once

namespace Velder {

/// A corner, the middle of an edge, or the centre of a box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// How far across the box the anchor lies: 0 at the left edge, 0.5 in the middle, 1 at the right edge.
constexpr float AnchorAcross(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) / 2;
}

/// How far down the box the anchor lies: 0 at the top edge, 0.5 in the middle, 1 at the bottom edge.
constexpr float AnchorDown(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) / 2;
}

} // namespace Velder
