/*
 * Puts a chip together from the capability interfaces it inherits, so that it can be handled
 * through any one of those roles. Only the reward and the slot test are answered inline, both with
 * constants that read no state.
 */
#pragma once

#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/i_chip.h"

/// The ordinary coloured chip, which matches make and matches take away.
class SimpleChip final : public IChip,
                         public IColored,
                         public IDestroyable,
                         public INoDestroyAfterSwap,
                         public IDefaultSlotContent,
                         public INeedToBeSetup,
                         public IShuffled {
public:
    static void Describe(Velder::TypeBuilder<SimpleChip>& type);

    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }
    // Neither argument is read, so this test never keeps the chip out of a slot, whatever the
    // design or the settings hold.
    bool CanBeSetInNewSlot(const Velder::Ref<LevelDesign>& design,
                           const Velder::Ref<SlotSettings>& slot) const override {
        return true;
    }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;
};
