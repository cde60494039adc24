#pragma once

#include "game/match3/board/contents/i_slot_content.h"

/// Refills its cell, at a pace of its own, with contents drawn by weight from a list.
class SlotGeneratorExtended final : public ISlotModifier, public INeedToBeSetup {
public:
    static constexpr const char* weight_parameter = "_weight";

    struct Case {
        /// Appends a "case" element.
        void Serialize(pugi::xml_node& parent) const;

        Velder::Ref<SlotContent> content;
        float weight = 1;
    };

    static void Describe(Velder::TypeBuilder<SlotGeneratorExtended>& type);
    static bool IsTagVisible(const Velder::Ref<SlotSettings>& slot);

    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    /// Only the generators of the design work.
    void OnSetup(const Velder::Ref<Slot>& slot) override {}
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    std::vector<Case> cases;
    /// Seconds between two looks at the cell.
    float delay = 0.2f;

private:
    Velder::Routine Refill();
    bool MayGenerate() const;
    const Case* DrawCase(float total) const;
    void Generate(const Velder::Ref<SlotContent>& record);
};
