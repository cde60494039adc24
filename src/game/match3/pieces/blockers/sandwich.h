#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

namespace Velder {
class VelderEntity;
}

/// A block that holds no chip, built of layers that are objects of their own. Each chip matched beside it peels a
/// layer, and so does each hit of its cell.
class Sandwich : public IBlock, public ILayered, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Sandwich>& type);

    void Initialize() override;
    void OnKill() override;
    bool CanItContainChip() const override { return false; }
    int GetLayerCount() const override { return static_cast<int>(layerObjects.size()); }
    void OnChangeLayer(int layer) override;
    int DestroyLayerReward() const override { return 1; }
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 3; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>&) override {}
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    /// Element `i` is the sandwich with `i + 1` layers.
    std::vector<Velder::Ref<Velder::VelderEntity>> layerObjects;
    /// One for each element of `layerObjects`.
    std::vector<Velder::Ref<IEffect>> layerDestroyedEffect;

private:
    void OnContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
    /// Destroys the layer objects from the last one down to `from`.
    void DropLayersFrom(int from);
};

/// A sandwich joined to those beside it: when one goes, the linked ones next to it go after it, one by one.
class SandwichLinked : public Sandwich, public ILinked {
public:
    static void Describe(Velder::TypeBuilder<SandwichLinked>& type);

    void Initialize() override;
    void OnKill() override;

private:
    void OnContentDestroyed(const Velder::Ref<ISlotContent>& content);
};
