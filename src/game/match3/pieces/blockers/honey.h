#pragma once

#include "game/match3/board/contents/i_slot_content.h"

class Pinecone;
class SlotContent;

namespace Velder {
class Sprite;
class SpriteRenderer;
} // namespace Velder

/// Honey over a cell. Each hit of its cell takes a layer, and so does each chip that goes beside it or in it: those of
/// a blast as they begin to break, the others once they are gone. Broken, it breaks the pinecone that it held.
class Honey : public IBlock, public ILayered, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Honey>& type);

    void Initialize() override;
    void OnKill() override;
    bool CanItContainChip() const override { return true; }
    int GetLayerCount() const override { return 3; }
    void OnChangeLayer(int layer) override;
    int DestroyLayerReward() const override { return 0; }
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 1; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>&) override {}
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    std::vector<Velder::Ref<Velder::Sprite>> sprites;
    Velder::Ref<Velder::SpriteRenderer> renderer;

private:
    void OnContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
    void OnContentDestroyed(const Velder::Ref<ISlotContent>& content);
    /// The chip went beside it, or in its cell.
    void OnChipGone(const Velder::Ref<ISlotContent>& content);

    Velder::Ref<Pinecone> _pineconeChip;
};
