#pragma once

#include "game/match3/effects/bursts/animation_effect.h"

namespace Velder {
class WorldLabel;
}

/// A score that floats over the board.
class ScoreEffect final : public AnimationEffect {
public:
    static void Describe(Velder::TypeBuilder<ScoreEffect>& type);

    /// Without a template it takes the first registered one, and does nothing when there is none.
    static void Emit(Velder::Vector3 position, int score, ItemColor color = ItemColor::Unknown, float scale = 1,
                     const Velder::Ref<ScoreEffect>& reference = nullptr);
    /// Where play earns a score. The game keeps scores from the player, so nothing shows.
    static void ShowScore(Velder::Vector3 position, int score, ItemColor color = ItemColor::Unknown, float scale = 1,
                          const Velder::Ref<ScoreEffect>& reference = nullptr) {}

    void SetScore(const std::string& score);

    Velder::Ref<Velder::WorldLabel> label;
};
