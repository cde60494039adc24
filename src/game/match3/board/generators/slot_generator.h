#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/board/generators/generated_chip_controller.h"

class IChip;

/// Refills its cell with plain chips, or with the special ones that the level allows there. All generators share one
/// rhythm: quick while chips keep being made, slow again after a quiet spell.
class SlotGenerator final : public ISlotModifier, public IDefaultSlotContent, public INeedToBeSetup {
public:
    template <class Controller>
    using Table = Velder::OrderedMap<Velder::Ref<IChip>, Velder::Ref<Controller>>;

    static void Describe(Velder::TypeBuilder<SlotGenerator>& type);

    /// Builds the three tables from the registry.
    static void InitializeContent();
    static void ResetDelays();
    static bool IsTagVisible(const Velder::Ref<SlotSettings>& slot);

    bool CanBeSetInNewSlot(const Velder::Ref<LevelDesign>& design,
                           const Velder::Ref<SlotSettings>& slot) const override;
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    /// Only the generators of the design work.
    void OnSetup(const Velder::Ref<Slot>& slot) override {}
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    /// Where a new chip starts: one world unit against the cell's gravity.
    Velder::Vector3 Offset() const;

    static inline bool initialized = false;
    static inline Table<GeneratedWithProbability> probabilityPrefabs;
    static inline Table<GeneratedWithCondition> conditionPrefabs;
    /// In the order in which they are asked.
    static inline Table<GeneratedChipController> generatedChips;

    /// The rhythm that all generators share: how long each waits before it looks at its cell again.
    static inline float _currentGravityDelay = 0.3f;
    static inline float _gravityDelay = 0.3f;
    static inline float _gravityDelayBetweenChips = 0.1f;
    /// Counts down a quiet spell, after which the slow wait returns.
    static inline float _currentDelay = 0;
    static inline float _resetDelay = 2.0f;

    /// Each entry forces one plain chip.
    std::vector<ItemColor> charge;

private:
    void Awake() override;
    Velder::Routine Refill();
    /// Once the board's falls are known: the chute sits on the side that chips enter from and points along the fall.
    Velder::Routine PlaceChute();
    void Generate(const Velder::Ref<IChip>& plainChip);
    /// A chip that starts beyond the board shows only from the cell's entry edge on, as if it came out from under
    /// the board's frame; it shows whole again once it lands.
    void HideBeyondEntry(const Velder::Ref<ISlotContent>& content) const;
};
