#pragma once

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
