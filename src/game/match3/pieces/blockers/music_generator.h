#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

/// A block that is never broken. Each chip matched beside it, and each blast or booster on its cell, plays a note,
/// which the music goal counts.
class MusicGenerator : public IBlock, public INeedToBeSetup, public IGoalExclusive {
public:
    static void Describe(Velder::TypeBuilder<MusicGenerator>& type);

    void Initialize() override;
    void OnKill() override;
    /// Plays a note after the blow's delay for anything but a match, and gives nothing.
    int Hit(const Velder::Ref<HitContext>& hit) override;
    bool CanItContainChip() const override { return false; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>&, const Velder::Ref<SlotContent>&) override {}
    void OnSetup(const Velder::Ref<Slot>&) override {}
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;

private:
    void OnContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
    Velder::Routine Note(float delay);
};
