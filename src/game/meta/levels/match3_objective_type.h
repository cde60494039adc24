#pragma once

#include "game/match3/board/contents/item_color.h"

#include <array>
#include <utility>

/// What the configuration can name as a level's objective.
enum class Match3ObjectiveType {
    NONE,
    ORDER_RED,
    ORDER_BLUE,
    ORDER_GREEN,
    ORDER_PURPLE,
    ORDER_YELLOW,
    ORDER_ORANGE,
    BEARS,
    ARTIFACT,
    GOLD,
    APPLES,
    OIL,
    CARPET,
    PINECONE,
    LIQUORICE_LOCK,
    DIRT,
    BOX,
    COOKIE,
    GROUND,
    TARGETED_CARPET,
    BOX_LINKED,
    MUSIC_GENERATOR,
};

/// The colour objectives and the colours that they ask for.
inline constexpr std::array<std::pair<Match3ObjectiveType, ItemColor>, 6> kColorObjectives{{
    {Match3ObjectiveType::ORDER_RED, ItemColor::Red},
    {Match3ObjectiveType::ORDER_BLUE, ItemColor::Blue},
    {Match3ObjectiveType::ORDER_GREEN, ItemColor::Green},
    {Match3ObjectiveType::ORDER_YELLOW, ItemColor::Yellow},
    {Match3ObjectiveType::ORDER_PURPLE, ItemColor::Purple},
    {Match3ObjectiveType::ORDER_ORANGE, ItemColor::Orange},
}};

/// The objective of a colour that a colour goal asks for; `NONE` for the others.
constexpr Match3ObjectiveType ColorObjective(ItemColor color) {
    for (const auto& [type, ordered] : kColorObjectives) {
        if (ordered == color) {
            return type;
        }
    }
    return Match3ObjectiveType::NONE;
}

/// The colour that a colour objective asks for; `Unknown` for the other objectives.
constexpr ItemColor ObjectiveColor(Match3ObjectiveType objective) {
    for (const auto& [type, color] : kColorObjectives) {
        if (type == objective) {
            return color;
        }
    }
    return ItemColor::Unknown;
}
