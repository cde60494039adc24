#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

class SlotRenderer;
class SlotSettings;

/// Carpet on a cell, for good: it spreads from cell to cell with the hits of cells marked for it, and all carpets of
/// a board are drawn together as one region. Hits leave it.
class Carpet : public ISlotModifier, public INeedToBeSetup, public IGoalExclusive {
public:
    static void Describe(Velder::TypeBuilder<Carpet>& type);

    int Hit(const Velder::Ref<HitContext>&) override { return clean; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;
    /// Draws the region anew, with a renderer of its own template.
    void Rebuild();

    Velder::Ref<SlotRenderer> slotRenderer;
    int clean = 0;
};

/// A cell that the targeted carpet goal wants covered. It goes once the cell is marked for carpet: at the next swap,
/// or as soon as something is added to the cell.
class CarpetHolder : public ISlotModifier, public IGoalExclusive, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<CarpetHolder>& type);

    static bool IsTagVisible(const Velder::Ref<SlotSettings>& slot);

    void Initialize() override;
    void OnKill() override;
    int Hit(const Velder::Ref<HitContext>&) override { return 0; }
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    void Rebuild();
    /// Takes it off its cell at once, without the destruction or its events.
    void DestroyHolder();

    Velder::Ref<SlotRenderer> slotRenderer;

private:
    void OnContentAdded(const Velder::Ref<ISlotContent>& content);
    void OnSwapSuccess();
};
