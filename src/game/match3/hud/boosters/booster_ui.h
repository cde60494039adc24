#pragma once

#include "engine/scene/velder_behaviour.h"

#include <string>

namespace Velder {
class AnimationPlayer;
}

/// The overlay under a running booster: it lifts the board above the HUD while the player picks a target.
class BoosterUI final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BoosterUI>& type);

    Velder::Routine Show();
    Velder::Routine Hide();
    /// Plays a clip of the overlay by hand, in unscaled time.
    Velder::Routine Play(std::string clip);

    static inline Velder::Weak<BoosterUI> main;

private:
    void Awake() override;
    void ChangeLayer(bool active);

    int _layerTop = 0;
    int _layerDefault = 0;
    Velder::Ref<Velder::AnimationPlayer> anim;
};

/// The pre-level booster menu; starting the level marks the session's booster as chosen.
class BoosterMenu final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BoosterMenu>& type);

    void StartLevel();

    static inline Velder::Weak<BoosterMenu> main;

private:
    void Awake() override { main = this; }
};

/// Which text key explains a booster in its tooltip.
struct BoosterTooltipInfo {
    int BoosterId = 0;
    std::string LocalizationKey;
};
