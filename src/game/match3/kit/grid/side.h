/*
 * Turns directions into offsets, angles and other directions by arithmetic on the enum's values.
 * Right is 0 and each further 45 degrees adds one, so even values are straight and odd ones
 * slanted. RotateSide indexes allSides by value, so that array must keep the order of the enum.
 * Vertical offsets come from the horizontal table by rotation.
 */
#pragma once

#include "engine/core/maths/maths.h"

#include <array>

namespace Ondrel::GameCore {

/// The eight neighbouring directions of a cell, counter-clockwise in steps of 45 degrees.
enum class Side { Null = -1, Right, TopRight, Top, TopLeft, Left, BottomLeft, Bottom, BottomRight };

enum class Asix2 { XY, XZ, YZ };
enum class Asix { X, Y, Z };
enum class Orientation { Right, Forward, Left, Backward };
enum class OrientationLine { Horizontal, Vertical };

namespace Utils {

inline constexpr std::array allSides{Side::Right, Side::TopRight,   Side::Top,    Side::TopLeft,
                                     Side::Left,  Side::BottomLeft, Side::Bottom, Side::BottomRight};
inline constexpr std::array straightSides{Side::Right, Side::Top, Side::Left, Side::Bottom};
inline constexpr std::array slantedSides{Side::TopRight, Side::TopLeft, Side::BottomLeft, Side::BottomRight};
inline constexpr float sin45 = 0.7071f;

constexpr bool IsNotNull(Side side) {
    return side != Side::Null;
}

constexpr bool IsStraight(Side side) {
    // Null gives -1 % 2, which is -1 and not 0, so it is not straight; IsSlanted has to rule it
    // out separately.
    return static_cast<int>(side) % 2 == 0;
}

constexpr bool IsSlanted(Side side) {
    return IsNotNull(side) && !IsStraight(side);
}

/// Positive steps turn counter-clockwise. `Null` stays `Null`.
constexpr Side RotateSide(Side side, int steps) {
    // Reducing `steps` first keeps the sum from overflowing. Right turned by -2 gives Modulo(-2,
    // 8) = 6, which is Bottom.
    return IsNotNull(side) ? allSides[Velder::Maths::Modulo(static_cast<int>(side) + steps % 8, 8)] : side;
}

constexpr Side MirrorSide(Side side) {
    return RotateSide(side, 4);
}

constexpr int X(Side side) {
    // The table is shifted by one so that Null, at -1, reads the first entry.
    constexpr int steps[] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
    return steps[static_cast<int>(side) + 1];
}

constexpr int Y(Side side) {
    // A quarter turn clockwise lays the vertical axis on the horizontal one: Top becomes Right,
    // whose X is 1.
    return X(RotateSide(side, -2));
}

constexpr float Cos(Side side) {
    return X(side) * (IsStraight(side) ? 1 : sin45);
}

constexpr float Sin(Side side) {
    return Y(side) * (IsStraight(side) ? 1 : sin45);
}

constexpr float ToAngle(Side side) {
    return IsNotNull(side) ? static_cast<int>(side) * 45.f : 0;
}

constexpr Side Horizontal(Side side) {
    // TopLeft gives Left here and Top in Vertical; Top has no horizontal part and gives Null.
    return X(side) > 0 ? Side::Right : X(side) < 0 ? Side::Left : Side::Null;
}

constexpr Side Vertical(Side side) {
    return Y(side) > 0 ? Side::Top : Y(side) < 0 ? Side::Bottom : Side::Null;
}

} // namespace Utils
} // namespace Ondrel::GameCore

using Ondrel::GameCore::Side;
