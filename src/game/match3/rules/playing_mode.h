#pragma once

/// The stages through which a level's rule takes the board, over and over, until the level is won or lost.
enum class PlayingMode {
    NA,
    Wait,
    Matching,
    Gravity,
    Reaction,
    TargetChecking,
    Shuffle,
    ResourceChecking,
    Bonus,
    YouWin,
    YouLose,
    Booster,
};

/// How far the sequence after a reached target has come.
enum class StateLevelComplete {
    NONE,
    COLLECTING_GOLD,
    EXPLOTING_FIRST_POWERUPS,
    CONVERTING_POWERUPS,
    EXPLOTING_AFTER_CONVERSION,
    DONE,
};

/// What a finished reaction asks the rule to do next.
enum class ReactionResult { Gravity, GravityAndRepeate, Complete };

/// When a reaction wants to run; flags.
enum class ReactionType { Move = 1, Match = 2 };

constexpr ReactionType operator|(ReactionType a, ReactionType b) {
    return static_cast<ReactionType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool SharesFlag(ReactionType a, ReactionType b) {
    return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}
