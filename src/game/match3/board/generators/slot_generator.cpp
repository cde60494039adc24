/*
 * Refills a cell with new chips whenever it stands empty during a session. The template lists are
 * built once, OnSetupByContentInfo writes the cell's chances and conditions into controllers keyed
 * by position, and Refill then polls the cell and calls Generate. Queued charge colours come
 * first, then special chips whose controller agrees, then the plain chip. Deserialize fills the
 * design record that OnSetupByContentInfo later reads, so loading has to come before setup.
 */
#include "game/match3/board/generators/slot_generator.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/renderers/renderer.h"
#include "engine/scene/transform.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/tags/slot_tag_renderer_attribute.h"
#include "game/match3/kit/utils/text_utils.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/rules/playing_mode.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"

#include <fmt/core.h>
#include <pugixml.hpp>

#include <cmath>
#include <numbers>

void SlotGenerator::Describe(Velder::TypeBuilder<SlotGenerator>& type) {
    type.Field("charge", &SlotGenerator::charge);
    type.Mark(SlotTagRendererAttribute(&IsTagVisible, 'G', ConsoleColor::White, ConsoleColor::Black, 100));
}
VELDER_REGISTER(SlotGenerator);

namespace {

std::string KeyOf(const char* format, const Velder::Ref<IChip>& prefab) {
    // The format arrives as a pointer, not a compile-time constant, hence fmt::runtime.
    // "probability_{0}" and a template named "Foo" give "probability_Foo".
    return fmt::format(fmt::runtime(format), prefab->Name());
}

bool SessionRuns() {
    return SessionAssistant::main && SessionAssistant::main->IsEnabled();
}

} // namespace

// Sorts the generated chip templates by kind and gives each a controller. generatedChips holds the
// same controller objects as the two other maps, so a mask set through those is what Generate
// sees.
void SlotGenerator::InitializeContent() {
    const std::vector<Velder::Ref<IChip>> generated =
        Content::GetPrefabList<IChip>([](const Velder::Ref<IChip>& chip) { return chip.Is<IGenerated>(); });
    probabilityPrefabs = {};
    conditionPrefabs = {};
    for (const Velder::Ref<IChip>& chip : generated) {
        if (chip.Is<IGeneratedWithProbability>()) {
            probabilityPrefabs.Set(chip, Velder::Make<GeneratedWithProbability>());
        }
        if (chip.Is<IGeneratedWithCondition>()) {
            conditionPrefabs.Set(chip, Velder::Make<GeneratedWithCondition>(chip.As<IGeneratedWithCondition>()));
        }
    }
    generatedChips = {};
    // Condition templates are entered before probability ones. Generate walks this map and stops
    // at the first controller that agrees, so the map's order decides which chip wins.
    for (const auto& [chip, controller] : conditionPrefabs) {
        generatedChips.Set(chip, controller);
    }
    for (const auto& [chip, controller] : probabilityPrefabs) {
        generatedChips.Set(chip, controller);
    }
    initialized = true;
}

// Called after each new chip: the next one follows after the delay between chips, and the quiet
// spell starts over.
void SlotGenerator::ResetDelays() {
    _currentGravityDelay = _gravityDelayBetweenChips;
    _currentDelay = _resetDelay;
}

bool SlotGenerator::IsTagVisible(const Velder::Ref<SlotSettings>& slot) {
    return slot->HasContent("Generator");
}

bool SlotGenerator::CanBeSetInNewSlot(const Velder::Ref<LevelDesign>& design,
                                      const Velder::Ref<SlotSettings>& slot) const {
    const int top = design->deep ? design->deepHeight : design->Height();
    // Only the top row qualifies: rows count from 0, so a height of 9 allows y = 8. A deep level
    // measures from its full depth, not from Height().
    return slot->position.y + 1 == top;
}

void SlotGenerator::Awake() {
    if (!initialized) {
        InitializeContent();
    }
    // Outside a level, a copy keeps the rhythm it has.
    if (SessionInfo::current) {
        const Velder::Ref<MatchThreeSwapRule> rule = SessionInfo::current->SwapRule();
        _gravityDelay = rule->gravity_delay;
        _gravityDelayBetweenChips = rule->gravity_delay_between_chips;
    }
    _currentDelay = _resetDelay;
    _currentGravityDelay = _gravityDelay;
}

void SlotGenerator::OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) {
    for (const auto& [chip, controller] : probabilityPrefabs) {
        const float probability = info->Item(KeyOf(GeneratedWithProbability::keyFormat, chip))->Float;
        controller->SetProbabilityMask(slot->position, probability);
    }
    for (const auto& [chip, controller] : conditionPrefabs) {
        const bool enabled = info->Item(KeyOf(GeneratedWithCondition::keyFormat, chip))->Bool();
        controller->SetConditionMask(slot->position, enabled);
    }
    StartRoutine(PlaceChute());
    StartRoutine(Refill());
}

// Turns the chute towards the side where chips enter. It waits a frame first, so the entry side is
// read after the setup that started it has finished.
Velder::Routine SlotGenerator::PlaceChute() {
    co_yield Velder::NextFrame{};
    const Velder::Ref<Velder::Transform> chute = GetTransform()->Find("Chute");
    if (!chute) {
        co_return;
    }
    const Velder::Vector3 entry = Offset();
    // The distance from the centre is kept and only the direction changes: a chute 0.7 away with
    // entry (1, 0) moves to (0.7, 0).
    const float distance = Velder::Vector2{chute->LocalPosition().x, chute->LocalPosition().y}.Magnitude();
    chute->SetLocalPosition({entry.x * distance, entry.y * distance, chute->LocalPosition().z});
    // The angle is measured from straight up, and the minus sign turns it clockwise for entries to
    // the right: entry (0, 1) gives 0 degrees, (1, 0) gives -90 and (-1, 0) gives 90.
    chute->SetLocalEulerAngles({0, 0, -std::atan2(entry.x, entry.y) * 180 / std::numbers::pi_v<float>});
}

// One step towards the entry side, counted as from the top when there is no cell. It serves both
// as a direction and as the displacement at which new chips start.
Velder::Vector3 SlotGenerator::Offset() const {
    const int2 step = Ondrel::GameCore::Utils::ToInt2(slot ? slot->EntrySide() : Side::Top);
    return {static_cast<float>(step.x), static_cast<float>(step.y), 0};
}

Velder::Routine SlotGenerator::Refill() {
    const Velder::Ref<IChip> plainChip = Content::GetPrefab<SimpleChip>();
    while (true) {
        // The delay is read anew on each round, so a chip made by the last round shortens or
        // lengthens this wait through ResetDelays.
        co_yield Velder::WaitSeconds{_currentGravityDelay};
        // A swap that moves a chip through the cell puts it there at its end: a new chip would lose its cell to it
        // and fall for ever without one, and the board would never come to rest.
        if (SessionRuns() && slot && !slot->swapping && !slot->Chip() && !slot->block) {
            if (const Velder::Ref<LevelRule>& rule = SessionInfo::current->rule;
                rule && rule->GetMode() == PlayingMode::Wait) {
                rule->SetMode(PlayingMode::Gravity);
            }
            Generate(plainChip);
            continue;
        }
        // Every look at a full cell, by any generator, shortens the common quiet spell.
        _currentDelay -= Velder::Time::DeltaTime();
        if (_currentDelay <= 0) {
            // Once the spell runs out, the rhythm returns to the first-chip delay, and the next
            // gap is again treated as the start of a new fall.
            _currentGravityDelay = _gravityDelay;
            _currentDelay = _resetDelay;
        }
        co_yield Velder::NextFrame{};
    }
}

void SlotGenerator::Generate(const Velder::Ref<IChip>& plainChip) {
    const Velder::Ref<FieldAssistant> field = FieldAssistant::main;
    if (!field) {
        return;
    }
    // Queued colours are used from the front, one per chip. These chips start in the cell itself
    // with no offset, so they need no clipping at the entry edge.
    if (!charge.empty()) {
        field->CreateNewContent(plainChip, slot, Velder::Vector3::Zero, charge.front());
        charge.erase(charge.begin());
        ResetDelays();
        return;
    }
    for (const auto& [chip, controller] : generatedChips) {
        // The first agreement ends the search, so controllers after it are not asked and make no
        // random draw for this chip.
        if (controller->CanItBeGenerated(slot->position)) {
            HideBeyondEntry(field->CreateNewContent(chip, slot, Offset(), ItemColor::Unknown));
            ResetDelays();
            return;
        }
    }
    HideBeyondEntry(field->CreateNewContent(plainChip, slot, Offset(), ItemColor::Unknown));
    ResetDelays();
}

// Clips a new chip to the cell side of the entry edge, so it seems to emerge there. kFar stands
// for "no limit" on the other sides. With centre y 5, spacing 1 and entry (0, 1), the clip starts
// at -995 and is 1000.5 high, ending at 5.5, the cell's top edge; with entry (0, -1) it starts at
// 4.5.
void SlotGenerator::HideBeyondEntry(const Velder::Ref<ISlotContent>& content) const {
    const Velder::Ref<IChip> chip = content.As<IChip>();
    if (!chip || !slot) {
        return;
    }
    constexpr float kFar = 1000;
    const Velder::Vector3 centre = slot->GetTransform()->Position();
    const float half = Project::SlotOffset() / 2;
    const Velder::Vector3 entry = Offset();
    Velder::Rect inside{centre.x - kFar, centre.y - kFar, 2 * kFar, 2 * kFar};
    if (entry.y != 0) {
        inside.y = entry.y > 0 ? centre.y - kFar : centre.y - half;
        inside.height = kFar + half;
    }
    if (entry.x != 0) {
        inside.x = entry.x > 0 ? centre.x - kFar : centre.x - half;
        inside.width = kFar + half;
    }
    for (const Velder::Ref<Velder::Renderer>& renderer : chip->GetComponentsInChildren<Velder::Renderer>(true)) {
        renderer->worldClip = inside;
    }
    chip->hiddenBeyondEntry = true;
}

void SlotGenerator::Serialize(pugi::xml_node& xContent) {
    // The masks are keyed by cell, so a generator without one writes the values kept for the zero
    // position.
    const int2 position = slot ? slot->position : int2::zero;
    for (const auto& [chip, controller] : probabilityPrefabs) {
        pugi::xml_node element = xContent.append_child(KeyOf(GeneratedWithProbability::keyFormat, chip).c_str());
        // Two decimals are kept, so a chance of 0.125 does not come back exactly after loading.
        element.append_attribute("value") = fmt::format("{:.2f}", controller->GetMask(position)).c_str();
    }
    for (const auto& [chip, controller] : conditionPrefabs) {
        pugi::xml_node element = xContent.append_child(KeyOf(GeneratedWithCondition::keyFormat, chip).c_str());
        element.append_attribute("value") = controller->GetMask(position) ? 1 : 0;
    }
    // Colours are written as their numbers joined by semicolons, such as "1;4;2"; an empty queue
    // writes no element at all.
    if (!charge.empty()) {
        std::string text;
        for (const ItemColor color : charge) {
            text += (text.empty() ? "" : ";") + std::to_string(static_cast<int>(color));
        }
        xContent.append_child("charge").text().set(text.c_str());
    }
}

void SlotGenerator::Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) {
    // Loading can come before the first Awake. With the template maps still empty, the loops below
    // would read no key.
    if (!initialized) {
        InitializeContent();
    }
    using Ondrel::GameCore::Utils::RequireFloat;
    for (const auto& [chip, controller] : probabilityPrefabs) {
        const std::string key = KeyOf(GeneratedWithProbability::keyFormat, chip);
        // An absent element leaves the record's item untouched.
        if (const pugi::xml_node element = xContent.child(key.c_str())) {
            slotContent->Item(key)->Float = RequireFloat(element.attribute("value").as_string());
        }
    }
    for (const auto& [chip, controller] : conditionPrefabs) {
        const std::string key = KeyOf(GeneratedWithCondition::keyFormat, chip);
        if (const pugi::xml_node element = xContent.child(key.c_str())) {
            // Only a value of exactly 1 switches the condition on; other numbers count as off.
            slotContent->Item(key)->SetBool(RequireFloat(element.attribute("value").as_string()) == 1);
        }
    }
    if (const pugi::xml_node element = xContent.child("charge")) {
        const std::string text = element.text().as_string();
        std::size_t start = 0;
        while (start <= text.size()) {
            // The last piece has no semicolon, so the end falls back to the text's length. For
            // "1;4" the pieces are [0, 1) and [2, 3); start then becomes 4, past the size of 3,
            // and the loop ends.
            const std::size_t end = std::min(text.find(';', start), text.size());
            charge.push_back(
                static_cast<ItemColor>(Ondrel::GameCore::Utils::RequireInt(text.substr(start, end - start))));
            start = end + 1;
        }
    }
}
