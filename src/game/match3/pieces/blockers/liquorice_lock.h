#pragma once

#include "game/match3/board/contents/i_slot_content.h"

class SlotContent;

namespace Velder {
class Sprite;
class SpriteRenderer;
} // namespace Velder

/// A lock around the chip, which keeps it in its cell until the lock breaks. Only hits of its own cell take its
/// layers; the chip under it still matches.
class LiquoriceLock : public IBlock, public ILayered, public IColored, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<LiquoriceLock>& type);

    std::vector<std::string> GetSoundNames() const override { return ISlotContent::GetSoundNames(); }
    bool CanItContainChip() const override { return true; }
    int GetLayerCount() const override { return 99; }
    void OnChangeLayer(int layer) override;
    int DestroyLayerReward() const override { return 0; }
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>&) override {}
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    std::vector<Velder::Ref<Velder::Sprite>> lockSprites;
    Velder::Ref<Velder::SpriteRenderer> renderer;
    Velder::Ref<IEffect> lockSpriteLayerDestroyed;
};
