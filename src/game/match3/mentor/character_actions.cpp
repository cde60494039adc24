/*
 * Stages the characters and the speech bubble of a dialogue. The start hooks build everything the
 * script will need, inactive, on the dialogue's canvas; Logic then only decides who is shown, in
 * which pose, and what is said. The static tables are shared by all steps: characters holds what
 * was made, by corner and template name, and current holds whom each corner shows, which is also
 * where a spoken line finds its speaker. The completion hooks kill the objects and clear the
 * statics, so Logic does nothing unless the start hook ran before it.
 */
#include "game/match3/mentor/character_actions.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/device/locale/localization.h"
#include "game/match3/dialogue/character.h"
#include "game/match3/dialogue/dialogue.h"
#include "game/match3/dialogue/speech_bubble.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"

#include <pugixml.hpp>

using namespace Velder;

VELDER_REGISTER(ActionCharacter);
VELDER_REGISTER(ActionSay);

namespace {

/// Where the dialogue's characters and bubble go: its canvas, or the dialogue itself without one.
Ref<Transform> StageOf(const Weak<Dialogue>& owner) {
    // Holds the dialogue strongly for the length of the call; one that is already gone gives null.
    const Ref<Dialogue> dialogue = owner;
    if (!dialogue) {
        return nullptr;
    }
    return dialogue->canvas ? dialogue->canvas->GetTransform() : dialogue->GetTransform();
}

std::string CornerName(ActionCharacter::Corner corner) {
    return EnumName(corner);
}

} // namespace

// Anchors are fractions of the parent's size, so x is 0 at the left edge and 1 at the right, while
// y is 0 for both corners.
Vector2 ActionCharacter::GetAnchoredPosition(Corner corner) {
    return corner == Corner::Right ? Vector2{1, 0} : Vector2{0, 0};
}

// Also the key into a corner's table, so the start hook and Logic must both go through it to find
// the same character.
std::string ActionCharacter::PrefabName() const {
    return prefab ? prefab->Entity()->Name() : std::string();
}

void ActionCharacter::Serialize(pugi::xml_node& element) const {
    if (prefab) {
        ActionXml::WriteText(element, "prefab", PrefabName());
    }
    ActionXml::WriteInt(element, "corner", static_cast<int>(corner));
    ActionXml::WriteInt(element, "type", static_cast<int>(type));
    ActionXml::WriteText(element, "pose", pose);
}

void ActionCharacter::Deserialize(const pugi::xml_node& element) {
    if (const pugi::xml_attribute name = element.attribute("prefab")) {
        prefab = Content::GetPrefab<Character>(name.value());
    }
    corner = static_cast<Corner>(ActionXml::ReadInt(element, "corner", static_cast<int>(corner)));
    type = static_cast<ActionType>(ActionXml::ReadInt(element, "type", static_cast<int>(type)));
    pose = ActionXml::ReadText(element, "pose", pose);
}

// Steps that name the same template in the same corner share one character. Two such steps on the
// left make one object, but the same template used left and right makes two, as each corner has
// its own table.
void ActionCharacter::OnDialogueStart() {
    if (!current) {
        current.emplace();
        // Both corners are entered with nobody, so lookups find an entry from the beginning.
        current->Set(Corner::Left, nullptr);
        current->Set(Corner::Right, nullptr);
    }
    if (!characters) {
        characters.emplace();
    }
    if (!characters->Contains(corner)) {
        characters->Set(corner, {});
    }
    // Without a template there is nothing to show; the step then does nothing.
    CornerTable& table = *characters->Find(corner);
    if (!prefab || table.Contains(PrefabName())) {
        return;
    }
    const Ref<Character> character = Content::Emit<Character>(prefab);
    if (!character) {
        return;
    }
    character->GetTransform()->SetParent(StageOf(dialogue), false);
    const Ref<RectTransform> rect = RectTransform::Of(character->Entity());
    // Both anchors on the same point pin the character to its corner instead of stretching it with
    // the canvas.
    rect->SetAnchorMin(GetAnchoredPosition(corner));
    rect->SetAnchorMax(GetAnchoredPosition(corner));
    rect->SetAnchoredPosition({0, 0});
    // A scale of -1 in x mirrors the right corner's character, so one template serves both sides.
    rect->SetLocalScale(corner == Corner::Right ? Vector3{-1, 1, 1} : Vector3{1, 1, 1});
    character->standsUnderWhatIsKeptClear = true;
    character->Entity()->SetActive(false);
    table.Set(PrefabName(), character);
}

// Showing a character who already stands in the corner only changes the pose; showing another
// first sends the old one off. Hiding ignores the step's template and sends off whoever is there.
Routine ActionCharacter::Logic() {
    if (!current || !characters) {
        co_return;
    }
    const Ref<Character> shown = current->GetOr(corner);
    if (shown) {
        // Lets a running animation of the corner's character end before anything below changes the
        // pose or starts another one.
        co_yield WaitWhile([&] { return shown->IsAnimating(); });
    }
    if (type == ActionType::Show) {
        const CornerTable* table = characters->Find(corner);
        const Ref<Character> character = table ? table->GetOr(PrefabName()) : nullptr;
        if (!character) {
            co_return;
        }
        if (shown && shown != character) {
            // The old character has to be gone before the new one enters, so two never stand in
            // one corner. Clearing the entry makes the check below bring the new one in.
            co_yield shown->Hide();
            current->Set(corner, nullptr);
        }
        // Set before the entrance, so a new character already comes in with the right pose.
        character->SetPose(pose);
        if (!current->GetOr(corner)) {
            // Entered before the wait, so the table names the character while it is still coming
            // in. Hiding works the other way round and clears the entry only after the exit.
            current->Set(corner, character);
            co_yield character->Show();
        }
    } else if (type == ActionType::Hide && shown) {
        co_yield shown->Hide();
        current->Set(corner, nullptr);
    }
}

// The first step to complete kills the characters of all steps and drops the tables, so the steps
// after it find nothing left to do. The live check covers characters that were destroyed with
// their scene.
void ActionCharacter::OnDialogueComplete() {
    if (characters) {
        for (const auto& [side, table] : *characters) {
            for (const auto& [name, character] : table) {
                if (IsLive(character)) {
                    character->Kill();
                }
            }
        }
    }
    characters.reset();
    current.reset();
}

// For example "Left: Show Fox happy" for a template named "Fox", "Left: Show N/A happy" without a
// template, and "Left: Hide" when hiding.
std::string ActionCharacter::GetDetails() const {
    std::string details = CornerName(corner) + ": " + EnumName(type);
    if (type == ActionType::Show) {
        details += " " + (prefab ? PrefabName() : std::string("N/A")) + " " + pose;
    }
    return details;
}

ActionInfo::State ActionCharacter::GetState() const {
    if (!prefab) {
        return {};
    }
    // The key names the corner, so both corners are reported apart: "Right Character" with "Fox:
    // happy". Hiding reports the same key with an empty value.
    return {{CornerName(corner) + " Character", type == ActionType::Hide ? std::string() : PrefabName() + ": " + pose}};
}

void ActionSay::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteInt(element, "corner", static_cast<int>(corner));
    ActionXml::WriteFlag(element, "localized", localized);
    if (localized) {
        ActionXml::WriteText(element, "key", key);
    } else {
        ActionXml::WriteText(element, "text", text);
    }
}

// The flag has to be read before the line, because it decides which of the two attributes the
// element carries.
void ActionSay::Deserialize(const pugi::xml_node& element) {
    corner = static_cast<ActionCharacter::Corner>(ActionXml::ReadInt(element, "corner", static_cast<int>(corner)));
    localized = ActionXml::ReadFlag(element, "localized", localized);
    if (localized) {
        key = ActionXml::ReadText(element, "key", key);
    } else {
        text = ActionXml::ReadText(element, "text", text);
    }
}

// All speaking steps share the one static bubble, made by the first of them to start.
void ActionSay::OnDialogueStart() {
    if (bubble) {
        return;
    }
    const Ref<SpeechBubble> prefab = Content::GetPrefab<SpeechBubble>();
    bubble = prefab ? Content::Emit<SpeechBubble>(prefab) : nullptr;
    if (!bubble) {
        return;
    }
    bubble->GetTransform()->SetParent(StageOf(dialogue), false);
    const Ref<RectTransform> rect = RectTransform::Of(bubble->Entity());
    // Anchors from 0 to 1 with zero offsets stretch the bubble's rectangle over the whole stage.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetLocalScale({1, 1, 1});
    bubble->Entity()->SetActive(false);
}

// Gives the bubble its line, opens it if needed, and holds the dialogue until the player's tap and
// the closing that follows.
Routine ActionSay::Logic() {
    if (!bubble) {
        co_return;
    }
    const Ref<UIAssistant> hud = UIAssistant::main;
    const Ref<Tessaro::Locale::Localization> table = hud ? hud->Localization() : nullptr;
    const std::string& raw = localized ? key : text;
    // Plain text goes through the table as well as a key. Without a HUD or a table the raw string
    // is spoken, so a key then appears as itself.
    const std::string line = table ? table->Get(raw) : raw;
    // A script without character steps speaks all the same, from nobody in particular.
    const Ref<Character> speaker = ActionCharacter::current ? ActionCharacter::current->GetOr(corner) : nullptr;
    // A local reference, since the static may be cleared while this routine waits.
    const Ref<SpeechBubble> shownBubble = bubble;
    // Comes before the opening, so the bubble never opens with an older line.
    shownBubble->Say(line, speaker, corner);
    if (!shownBubble->Entity()->IsActiveSelf()) {
        co_yield shownBubble->Show();
    }
    co_yield WaitUntil([&] { return shownBubble->clicked; });
    co_yield shownBubble->Hide();
}

// Whichever speaking step completes first removes the bubble; the others find null.
void ActionSay::OnDialogueComplete() {
    if (IsLive(bubble)) {
        bubble->Kill();
    }
    bubble = nullptr;
}

// The key "intro" in the left corner gives "Left: @intro"; the plain text "Hello" gives "Left:
// Hello".
std::string ActionSay::GetDetails() const {
    return CornerName(corner) + ": " + (localized ? "@" + key : text);
}

ActionInfo::State ActionSay::GetState() const {
    // One key serves both corners; the corner itself is part of the value.
    return {{"Last Speach", GetDetails()}};
}
