#pragma once

#include "game/match3/dialogue/action_info.h"
#include "game/match3/dialogue/dialogue_helper.h"

#include <memory>

class IChip;
class SlotHighlight;

/// Walks the hand over a path of cells. It does not wait for the hand.
class ActionHelper final : public ActionInfo {
public:
    ActionHelper() { SetName("ActionHelper"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;

    /// Shared with the hand, which empties it when it hides.
    std::shared_ptr<std::vector<int2>> slots = std::make_shared<std::vector<int2>>();
    DialogueHelper::LoopingMode looping = DialogueHelper::LoopingMode::Loop;
    bool autohide = true;
};

/// Darkens the board around a few cells.
class ActionHighlightSlots final : public ActionInfo {
public:
    ActionHighlightSlots() { SetName("ActionHighlightSlots"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    void OnDialogueStart() override;
    void OnDialogueComplete() override;
    /// The board's introduction has ended.
    void OnEnableHighlight();

    bool autohide = true;
    std::vector<int2> slots;

    /// The one overlay of the running dialogue.
    static inline Velder::Ref<SlotHighlight> highlight;
};

/// Decides which cells the player may touch.
class ActionLimitInteraction final : public ActionInfo {
public:
    ActionLimitInteraction() { SetName("ActionLimitInteraction"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    void OnDialogueStart() override;
    void OnDialogueComplete() override;

    std::vector<int2> slots;
    /// Lifts the limit instead.
    bool disable = false;
};

/// Drops special pieces onto cells, in the colour of the chips that they replace.
class ActionAddBomb final : public ActionInfo {
public:
    ActionAddBomb() { SetName("ActionAddBomb"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    std::string GetDetails() const override;

    /// None for a name that the registry does not hold, or a template without a chip.
    Velder::Ref<IChip> prefab;
    std::vector<int2> slots;
};
