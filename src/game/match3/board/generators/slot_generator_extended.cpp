/*
 * Turns a weighted list of contents into chips that appear in an empty cell. Deserialize keeps
 * each case of the design as text in numbered parameters, and OnSetupByContentInfo parses them
 * into records with weights and starts the Refill routine. That routine wakes at a fixed interval,
 * checks the cell and the board, draws a case and hands it to Generate. The list must be complete
 * before the routine starts, since the weights are summed once.
 */
#include "game/match3/board/generators/slot_generator_extended.h"

#include "engine/core/exception.h"
#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/slot.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/tags/slot_tag_renderer_attribute.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/rules/playing_mode.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>
#include <sstream>

void SlotGeneratorExtended::Describe(Velder::TypeBuilder<SlotGeneratorExtended>& type) {
    type.Field("delay", &SlotGeneratorExtended::delay);
    type.Mark(SlotTagRendererAttribute(&IsTagVisible, 'G', ConsoleColor::Green, ConsoleColor::Black, 100));
}
VELDER_REGISTER(SlotGeneratorExtended);

namespace {

// Malformed text and an empty document both end as a null node, so both raise the same exception.
Velder::Ref<SlotContent> ParseCase(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_node element = document.load_string(text.c_str()) ? document.first_child() : pugi::xml_node();
    if (!element) {
        throw Velder::FormatException("A weighted generator's case is not a content element: " + text);
    }
    const Velder::Ref<SlotContent> record = Velder::Make<SlotContent>();
    record->Deserialize(element);
    return record;
}

} // namespace

bool SlotGeneratorExtended::IsTagVisible(const Velder::Ref<SlotSettings>& slot) {
    return slot->HasContent("GeneratorExtended");
}

void SlotGeneratorExtended::Case::Serialize(pugi::xml_node& parent) const {
    // The weight travels among the content's own parameters, so it must be set before the content
    // is written out. OnSetupByContentInfo reads it back from there.
    content->Item(weight_parameter)->Float = weight;
    content->Serialize(parent, "case");
}

void SlotGeneratorExtended::OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) {
    cases.clear();
    const LevelParameters parameters = info->parameters;
    // Every parameter is taken for a case, whatever its name; one that holds no content element
    // makes ParseCase throw.
    for (const Velder::Ref<LevelParameter>& parameter : parameters) {
        const Velder::Ref<SlotContent> record = ParseCase(parameter->Text);
        const float weight = record->Item(weight_parameter)->Float;
        cases.push_back({record, weight});
    }
    StartRoutine(Refill());
}

bool SlotGeneratorExtended::MayGenerate() const {
    return SessionAssistant::main && SessionAssistant::main->IsEnabled() && slot && !slot->Chip() && !slot->block &&
           gravityLockers.empty() && rainbowLockers.empty();
}

const SlotGeneratorExtended::Case* SlotGeneratorExtended::DrawCase(float total) const {
    // With weights 1 and 3 the total is 4: a draw of 2.5 leaves 1.5 after the first case and -1.5
    // after the second, which is chosen. Rounding can leave a remainder above zero after the last
    // case; the result is then null and Refill tries again after its next wait.
    float left = Velder::Random::Range(0.f, total);
    for (const Case& entry : cases) {
        left -= entry.weight;
        if (left <= 0) {
            return &entry;
        }
    }
    return nullptr;
}

Velder::Routine SlotGeneratorExtended::Refill() {
    if (cases.empty()) {
        co_return;
    }
    float total = 0;
    for (const Case& entry : cases) {
        total += entry.weight;
    }
    while (true) {
        co_yield Velder::WaitSeconds{delay};
        if (!MayGenerate()) {
            continue;
        }
        const Velder::Ref<LevelRule> rule = SessionInfo::current->rule;
        // An empty cell wakes a waiting rule. The mode is read again below, because chips are made
        // in Gravity mode only.
        if (rule->GetMode() == PlayingMode::Wait) {
            rule->SetMode(PlayingMode::Gravity);
        }
        if (rule->GetMode() != PlayingMode::Gravity) {
            continue;
        }
        if (const Case* chosen = DrawCase(total)) {
            Generate(chosen->content);
        }
    }
}

void SlotGeneratorExtended::Generate(const Velder::Ref<SlotContent>& record) {
    // The colour chosen below goes into a copy, so the case keeps its own setting for the next
    // draw.
    const Velder::Ref<SlotContent> copy = record->Clone();
    const Velder::Ref<IChip> chip = Content::Emit<IChip>(copy->name);
    chip->Entity()->SetName(copy->name);
    if (IColored* colored = chip->Colored();
        colored && (ItemColorUtils::IsColored(colored->color) || copy->HasParameter("color"))) {
        const Velder::Ref<LevelParameter> parameter = copy->Item("color");
        const SessionInfo::ColorMask& mask = SessionInfo::current->colorMask;
        // A physical colour is translated through the session's mask; one that the mask lacks,
        // like any other value, becomes a random colour.
        if (ItemColorUtils::IsPhysicalColor(parameter->ItemColor) && mask.Find(parameter->ItemColor)) {
            parameter->ItemColor = mask.At(parameter->ItemColor);
        } else {
            parameter->ItemColor = SessionInfo::current->RandomColor();
        }
    }
    chip->GetTransform()->SetPosition(slot->GetTransform()->Position());
    slot->AttachContent(chip);
    chip->GetTransform()->SetParent(slot->GetTransform(), true);
    // AttachContent only books the chip in the cell, so the link back is set here, before the
    // setup.
    chip->slot = slot;
    if (auto* setup = dynamic_cast<INeedToBeSetup*>(chip.Get())) {
        setup->OnSetupByContentInfo(slot, copy);
    }
}

void SlotGeneratorExtended::Serialize(pugi::xml_node& xContent) {
    for (const Case& entry : cases) {
        entry.Serialize(xContent);
    }
}

void SlotGeneratorExtended::Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) {
    int number = 1;
    for (const pugi::xml_node element : xContent.children("case")) {
        std::ostringstream text;
        element.print(text, "", pugi::format_raw);
        slotContent->Item("case" + std::to_string(number++))->Text = text.str();
    }
}
