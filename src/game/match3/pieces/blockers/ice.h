#pragma once

#include "game/match3/board/contents/i_slot_content.h"

class SlotContent;

namespace Velder {
class Sprite;
class SpriteRenderer;
} // namespace Velder

/// A sheet of ice over the chip, which holds the chip in its cell. Each hit takes a layer, and so does each chip
/// matched beside it; the chip under it still matches.
class Ice : public IBlock, public ILayered, public IColored, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Ice>& type);

    void Initialize() override;
    void OnKill() override;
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

    std::vector<Velder::Ref<Velder::Sprite>> iceSprites;
    Velder::Ref<Velder::SpriteRenderer> renderer;
    Velder::Ref<IEffect> iceLayerDestroyed;

private:
    void OnContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
};
