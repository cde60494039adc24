/*
 * A layered modifier drawn by two renderers, each with its own list of pictures. Setup takes the
 * layer count from the design record, and ShowLayers then keeps both pictures in step with it at
 * setup and after each lost layer.
 */
#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

class SlotContent;

namespace Velder {
class Sprite;
class SpriteRenderer;
} // namespace Velder

/// Glass under a chip, which each hit of its cell cracks by a layer; a collection goal of its own template counts it.
class Glass : public ISlotModifier, public ILayered, public IDestroyable, public IGoalExclusive, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Glass>& type);

    // Also the ceiling for a design: a record that asks for 5 layers gets 3.
    int GetLayerCount() const override { return 3; }
    void OnChangeLayer(int layer) override;
    int DestroyLayerReward() const override { return 0; }
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 3; }
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const override;
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    // Setup without a record leaves the layer and both pictures as they are.
    void OnSetup(const Velder::Ref<Slot>&) override {}
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    // Element 0 is the picture for one layer left, here and in `glasses`.
    std::vector<Velder::Ref<Velder::Sprite>> sprites;
    std::vector<Velder::Ref<Velder::Sprite>> glasses;
    Velder::Ref<Velder::SpriteRenderer> renderer;
    Velder::Ref<Velder::SpriteRenderer> glass;

private:
    void ShowLayers(int layers) const;
};
