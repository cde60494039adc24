/*
 * Runs the dialogue steps that act on the board itself: a pointing hand, a darkening overlay, a
 * limit on the cells that can be touched, and pieces dropped onto cells. Each step reads its
 * settings from XML and does its work in Logic; two of them also prepare shared state when the
 * dialogue starts and take it down when it ends. The overlay and Slot::interactive are static, so
 * several steps of one dialogue work on the same ones. The hand is looked up among the live
 * content instead.
 */
#include "game/match3/mentor/board_actions.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/dialogue/mentor_level.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/view/slot_highlight.h"

#include <pugixml.hpp>

using namespace Velder;

VELDER_REGISTER(ActionHelper);
VELDER_REGISTER(ActionHighlightSlots);
VELDER_REGISTER(ActionLimitInteraction);
VELDER_REGISTER(ActionAddBomb);

namespace {

// Null while there is no field.
Ref<Transform> BoardFolder() {
    const Ref<FieldAssistant> field = FieldAssistant::main;
    return field ? field->sceneFolder : nullptr;
}

} // namespace

void ActionHelper::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteSlots(element, "slots", *slots);
    ActionXml::WriteInt(element, "looping", static_cast<int>(looping));
    ActionXml::WriteFlag(element, "autohide", autohide);
}

// Fills the vector behind the shared pointer rather than replacing the pointer, so whoever already
// holds it sees the new cells.
void ActionHelper::Deserialize(const pugi::xml_node& element) {
    *slots = ActionXml::ReadSlots(element, "slots");
    looping =
        static_cast<DialogueHelper::LoopingMode>(ActionXml::ReadInt(element, "looping", static_cast<int>(looping)));
    autohide = ActionXml::ReadFlag(element, "autohide", autohide);
}

// Reuses the first live hand and emits one from the template only when there is none. An empty
// path is the script's way of sending the hand away.
Routine ActionHelper::Logic() {
    const std::vector<Ref<DialogueHelper>> hands = ILiveContent::GetAll<DialogueHelper>();
    Ref<DialogueHelper> hand = hands.empty() ? nullptr : hands.front();
    if (slots->empty()) {
        if (hand) {
            hand->StartRoutine(hand->Hide());
        }
        co_return;
    }
    if (hand) {
        // Waited for, unlike the hide above: the same hand gets a new mode and path below, so its
        // old run has to end first.
        co_yield hand->StartRoutine(hand->Hide());
    } else {
        const Ref<DialogueHelper> prefab = Content::GetPrefab<DialogueHelper>();
        if (!prefab) {
            co_return;
        }
        hand = Content::Emit<DialogueHelper>(prefab);
        hand->GetTransform()->SetParent(BoardFolder(), true);
    }
    hand->loopingMode = looping;
    hand->autohide = autohide;
    // Started on the hand and not waited for, so the next step begins while the hand is still
    // moving. The hand receives the shared pointer, not a copy of the cells.
    hand->StartRoutine(hand->Show(slots));
}

void ActionHighlightSlots::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteFlag(element, "autohide", autohide);
    ActionXml::WriteSlots(element, "slots", slots);
}

void ActionHighlightSlots::Deserialize(const pugi::xml_node& element) {
    autohide = ActionXml::ReadFlag(element, "autohide", autohide);
    slots = ActionXml::ReadSlots(element, "slots");
}

// The first highlight step to start emits the overlay; later ones find it in the static and skip
// that part.
void ActionHighlightSlots::OnDialogueStart() {
    if (!highlight) {
        const Ref<SlotHighlight> prefab = Content::GetPrefab<SlotHighlight>();
        if (!prefab) {
            return;
        }
        highlight = Content::Emit<SlotHighlight>(prefab);
        highlight->GetTransform()->SetParent(BoardFolder(), false);
        Ondrel::GameCore::Utils::Reset(highlight->GetTransform());
    }
    // Each step that starts during the goals' animation adds its own handler, and each handler
    // removes only itself.
    if (MentorLevel::GoalsAnimating()) {
        highlight->Entity()->SetActive(false);
        if (const Ref<FieldAssistant> field = FieldAssistant::main) {
            field->OnFinishGoalsAnimation.Add(this, &ActionHighlightSlots::OnEnableHighlight);
        }
    }
}

// Unsubscribes before anything else, so one subscription leads to one call. The shared overlay may
// have been dropped by then, hence the check.
void ActionHighlightSlots::OnEnableHighlight() {
    if (const Ref<FieldAssistant> field = FieldAssistant::main) {
        field->OnFinishGoalsAnimation.Remove(this, &ActionHighlightSlots::OnEnableHighlight);
    }
    if (highlight) {
        highlight->Entity()->SetActive(true);
    }
}

Routine ActionHighlightSlots::Logic() {
    // A local reference keeps the overlay usable across the waits below, even if the static is
    // cleared meanwhile.
    const Ref<SlotHighlight> overlay = highlight;
    if (!overlay) {
        co_return;
    }
    co_yield MentorLevel::HiddenWhileGoalsAnimate(overlay->Entity());
    // An overlay left by an earlier step is hidden completely before new cells are shown. With no
    // cells the step ends there, which takes the shade away.
    if (overlay->IsShown()) {
        co_yield overlay->StartRoutine(overlay->Hide(false));
    }
    if (!slots.empty()) {
        overlay->autohide = autohide;
        overlay->StartRoutine(overlay->Show(slots));
    }
}

// The first step that finds the overlay shown takes it down and clears the static; steps
// completing after it leave at the first check.
void ActionHighlightSlots::OnDialogueComplete() {
    if (!IsLive(highlight)) {
        highlight = nullptr;
        return;
    }
    // One that is not shown stays for the next dialogue.
    if (highlight->IsShown()) {
        // A board that is being taken down has no time left for the fade.
        if (highlight->Entity()->IsActiveInHierarchy()) {
            highlight->HideAndKill();
        } else {
            highlight->Kill();
        }
        highlight = nullptr;
    }
}

void ActionLimitInteraction::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteSlots(element, "slots", slots);
    ActionXml::WriteFlag(element, "disable", disable);
}

void ActionLimitInteraction::Deserialize(const pugi::xml_node& element) {
    slots = ActionXml::ReadSlots(element, "slots");
    disable = ActionXml::ReadFlag(element, "disable", disable);
}

// Puts an empty list in the optional, which is not the same as no value: a limit naming no cell,
// until a step's Logic sets its own.
void ActionLimitInteraction::OnDialogueStart() {
    Slot::interactive.emplace();
}

Routine ActionLimitInteraction::Logic() {
    // The flag wins over the cells: with three cells listed and disable set, the list is ignored
    // and the limit is lifted.
    if (disable) {
        Slot::interactive.reset();
    } else {
        Slot::interactive = slots;
    }
    // Makes this function a coroutine, although it never waits.
    co_return;
}

void ActionLimitInteraction::OnDialogueComplete() {
    Slot::interactive.reset();
}

void ActionAddBomb::Serialize(pugi::xml_node& element) const {
    if (prefab) {
        ActionXml::WriteText(element, "prefab", prefab->Entity()->Name());
    }
    ActionXml::WriteSlots(element, "slots", slots);
}

void ActionAddBomb::Deserialize(const pugi::xml_node& element) {
    // Without the attribute the template stays as it was; with it, the lookup's result replaces
    // it, even when that is null.
    if (const pugi::xml_attribute name = element.attribute("prefab")) {
        prefab = Content::GetPrefab<IChip>(name.value());
    }
    slots = ActionXml::ReadSlots(element, "slots");
}

// Places the pieces one after another. Three cells on the board add 0.6 seconds of pauses to the
// placements themselves, while a coordinate without a slot is passed over without a pause.
Routine ActionAddBomb::Logic() {
    const Ref<FieldAssistant> field = FieldAssistant::main;
    if (!prefab || !field) {
        co_return;
    }
    for (const int2 coord : slots) {
        if (const Ref<Slot> cell = Slot::all.GetOr(coord)) {
            co_yield field->AddAfterSwap(prefab.As<ISlotContent>(), cell, ItemColor::Unknown);
            co_yield WaitSeconds{0.2f};
        }
    }
}

std::string ActionAddBomb::GetDetails() const {
    // A template named "Bomb" with two cells gives "Bomb x2"; without a template it is "N/A x2".
    return Format("{0} x{1}", prefab ? prefab->Entity()->Name() : std::string("N/A"), slots.size());
}
