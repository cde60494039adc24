/*
 * Defines the colours of contents and the rules for which of them match. The predicates split the
 * values into physical colours, one still to be chosen, none, and a wildcard; `IsMatchWith` builds
 * on them.
 */
#pragma once

#include <array>

/// Level designs store colours as these numbers.
enum class ItemColor {
    // The six physical colours are numbered 0 to 5 by position, so inserting or reordering them
    // would change the meaning of stored designs.
    Red,
    Green,
    Blue,
    Yellow,
    Purple,
    Orange,
    /// Coloured, but the colour is chosen when the content is placed.
    Unknown = 100,
    Uncolored,
    /// Matches every matchable colour.
    Universal,
};

namespace ItemColorUtils {

inline constexpr std::array physiscalColors{ItemColor::Red,    ItemColor::Green,  ItemColor::Blue,
                                            ItemColor::Yellow, ItemColor::Purple, ItemColor::Orange};
inline constexpr std::array allColors{ItemColor::Red,     ItemColor::Green,     ItemColor::Blue,
                                      ItemColor::Yellow,  ItemColor::Purple,    ItemColor::Orange,
                                      ItemColor::Unknown, ItemColor::Uncolored, ItemColor::Universal};

constexpr bool IsPhysicalColor(ItemColor color) {
    // The cast turns a negative number into a huge one, so a single comparison rejects it as well.
    return static_cast<unsigned>(color) < static_cast<unsigned>(ItemColor::Unknown);
}

constexpr bool IsUnknown(ItemColor color) {
    return color == ItemColor::Unknown;
}

constexpr bool IsUniversalColor(ItemColor color) {
    return color == ItemColor::Universal;
}

constexpr bool IsColored(ItemColor color) {
    return IsUnknown(color) || IsPhysicalColor(color);
}

constexpr bool IsMatchableColor(ItemColor color) {
    return IsPhysicalColor(color) || IsUniversalColor(color);
}

constexpr bool IsMatchWith(ItemColor a, ItemColor b) {
    // Red matches Red and Universal. Two Unknown do not match although they are equal, because
    // neither is matchable yet.
    return IsMatchableColor(a) && IsMatchableColor(b) && (a == b || IsUniversalColor(a) || IsUniversalColor(b));
}

} // namespace ItemColorUtils
