#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

class SlotRenderer;
class SlotSettings;

/// The exit at the bottom of a column where ingredients are collected: one that lands in its cell, or stands there
/// after a swap, is taken off the board. Holders with a region template are drawn together as one region.
class IngredientHolder : public ISlotModifier, public IGoalExclusive, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<IngredientHolder>& type);

    static bool IsTagVisible(const Velder::Ref<SlotSettings>& slot);

    void Initialize() override;
    void OnKill() override;
    int Hit(const Velder::Ref<HitContext>&) override { return 0; }
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;

    /// Takes a holder that is drawn by itself off the board at once; one drawn in the region stays.
    void DestroyHolder();

    Velder::Ref<SlotRenderer> slotRenderer;

private:
    void OnChipLand(const Velder::Ref<Slot>& landed);
    void OnSwapSuccess();
    void OnBoosterActive(bool active);
    void Collect();

    int _layerTop = 0;
    bool _hasSlotRenderer = false;
};
