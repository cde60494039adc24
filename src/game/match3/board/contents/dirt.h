#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/board/contents/i_slot_content.h"

class SlotRenderer;

/// Lies under the chips and loses a layer to each match on its cell. All dirt of one layer is drawn as one region.
class Dirt final : public ISlotModifier, public ILayered, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Dirt>& type);

    int Hit(const Velder::Ref<HitContext>& hit) override;
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    int GetLayerCount() const override { return 2; }
    void OnChangeLayer(int layer) override;
    int DestroyLayerReward() const override { return 0; }
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 2; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;

    /// Makes the region renderers, unless this board has them already.
    void EmitRenderer();
    void Rebuild();

    /// The live region renderers by layer.
    static inline Velder::OrderedMap<int, Velder::Ref<SlotRenderer>> renderers;

    /// Their templates, from layer 1 up.
    std::vector<Velder::Ref<SlotRenderer>> slotRendererList;
    /// Cleanings still to perform.
    int clean = 0;

private:
    bool IsCovered() const;
    Velder::Routine Creating(bool rebuild);
};
