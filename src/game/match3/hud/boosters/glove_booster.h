#pragma once

#include "game/match3/hud/boosters/i_booster.h"

class IEffect;
class Slot;

/// The hammer: waits for a tap on a cell that it can break, then smashes that cell and its four neighbours.
class GloveBooster final : public IMultipleUseBooster {
public:
    static void Describe(Velder::TypeBuilder<GloveBooster>& type);

    Velder::Routine Logic() override;
    std::string FirstMessage() const override { return FirstMessageLocalizedKey(); }

    /// The tap handler while the hammer waits: remembers the cell and which cells are worth a blow.
    void OnClick(const Velder::Ref<Slot>& tapped);
    void HammerBombEffect(const Velder::Ref<Slot>& target);
    static bool IsTarget(const Velder::Ref<Slot>& cell);

    Velder::Ref<IEffect> boosterEffect;
    Velder::Ref<IEffect> destroyingEffect;
    float destroyedTime = 1;
    Velder::Ref<Slot> slot;

private:
    bool HasValidTarget() const;
    void Strike(Velder::Ref<Slot> target);

    std::vector<Velder::Ref<Slot>> _targets;
};
