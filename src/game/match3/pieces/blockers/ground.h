#pragma once

#include "game/match3/chips/i_chip.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

class SlotContent;

namespace Velder {
class Sprite;
class SpriteRenderer;
} // namespace Velder

/// Earth in the chip's place, which cannot be swapped. Each hit of its cell, and each plain chip matched beside it,
/// digs a layer away.
class Ground : public IChip,
               public INotInteractuable,
               public ILayered,
               public IDestroyable,
               public INeedToBeSetup,
               public IGoalExclusive {
public:
    static void Describe(Velder::TypeBuilder<Ground>& type);

    void Initialize() override;
    void OnKill() override;
    int GetLayerCount() const override { return 3; }
    void OnChangeLayer(int layer) override;
    int DestroyLayerReward() const override { return 0; }
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>&) override {}
    /// The ground goal and the gold goal.
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    std::vector<Velder::Ref<Velder::Sprite>> groundSprites;
    Velder::Ref<Velder::SpriteRenderer> spriteRenderer;

private:
    void OnContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
};

/// Ground with gold in it. Asked as a gold bar, only the gold goal counts it; asked through its capabilities, it
/// answers as ground.
class GoldBar : public Ground {
public:
    static void Describe(Velder::TypeBuilder<GoldBar>& type);

    /// Not const, so that it stands beside the ground's answer instead of overriding it.
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal);
    using Ground::IsCompatibleWithGoal;
};
