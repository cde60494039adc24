#pragma once

#include "game/match3/board/contents/i_slot_content.h"

class SlotRenderer;

/// A stain under the chips. The first blow that reaches its cell wipes it away, and so does any blow whose cells
/// cover it, even through a block. All the oil of a board is drawn as one region. It never spreads.
class Oil : public ISlotModifier, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Oil>& type);

    void Initialize() override;
    void OnKill() override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    /// Draws the region anew, with a renderer of its own template.
    void Rebuild();

    Velder::Ref<SlotRenderer> slotRenderer;

private:
    void OnHitSolution(const Velder::Ref<HitContext>& hit);
};
