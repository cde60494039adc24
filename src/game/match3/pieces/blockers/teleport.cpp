/*
 * Moves a resting chip from the teleport's cell to its target cell while the rule plays in gravity
 * mode. Setup resolves the target from the cell's record, and without one the teleport removes
 * itself; Update then looks at the cell at intervals and hands the chip to TeleportChip, which has
 * the last word on whether the move may happen. The undead blocker here does no more than register
 * itself with its cell.
 */
#include "game/match3/pieces/blockers/teleport.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "game/match3/board/slot.h"
#include "game/match3/kit/tags/slot_tag_renderer_attribute.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

using namespace Velder;

VELDER_REGISTER(Teleport);
VELDER_REGISTER(UndeadBlocker);

// Teleport

void Teleport::Describe(TypeBuilder<Teleport>& type) {
    type.Field("enter", &Teleport::enter);
    type.Field("exit", &Teleport::exit);
    type.Field("delay", &Teleport::delay);
    type.Mark(SlotTagRendererAttribute(&IsTagVisible, 'T', ConsoleColor::Cyan));
}

bool Teleport::IsTagVisible(const Ref<SlotSettings>& slot) {
    return slot->HasContent("Teleport");
}

void Teleport::OnSetupByContentInfo(const Ref<Slot>& cell, const Ref<SlotContent>& info) {
    if (info->HasParameter("target")) {
        const int2 position = info->Item("target")->Coordinate;
        if (const Ref<Slot> there = Slot::HasSlot(position)) {
            target_postion = position;
            target = there;
            if (exit) {
                // The exit is hung on the target cell with a zero offset, so it shows at that
                // cell's origin and not at the teleport's.
                exit->SetParent(there->GetTransform(), false);
                exit->SetLocalPosition(Vector3::Zero);
            }
        }
    }
    // Both a record without a target and one that names a cell not on the board end up here.
    if (!target) {
        if (cell) {
            cell->DetachContent(Ref<ISlotContent>(this));
        }
        Kill();
    }
}

void Teleport::Update() {
    const Ref<SessionInfo>& session = SessionInfo::current;
    if (!session || !session->isPlaying || !session->rule || session->rule->GetMode() != PlayingMode::Gravity) {
        return;
    }
    if (!slot || !target) {
        return;
    }
    const Ref<IChip> chip = slot->Chip();
    if (!chip || target->Chip() || slot->block || target->block) {
        return;
    }
    const float now = Time::Now();
    if (lastTime + delay > now) {
        return;
    }
    // The time is stamped before the distance is checked, so a chip still on its way uses up the
    // interval too: after a check at 2.00 with a delay of 0.15, the next comes no sooner than
    // 2.15.
    lastTime = now;
    const float spacing = Project::SlotOffset();
    const Vector3 away = chip->GetTransform()->Position() - slot->GetTransform()->Position();
    // Squares are compared, so no root is needed. With a spacing of 1 the limit is 1/6, which lets
    // the chip be about 0.41 from the cell's position.
    if (away.SqrMagnitude() > spacing * spacing / 6) {
        return;
    }
    if (TeleportChip(chip, target)) {
        PlaySound("Teleport");
    }
}

std::vector<std::string> Teleport::GetSoundNames() const {
    std::vector<std::string> names = ISlotModifier::GetSoundNames();
    names.push_back("Teleport");
    return names;
}

bool Teleport::TeleportChip(const Ref<IChip>& chip, const Ref<Slot>& to) {
    // A swap through either cell puts its own chips back at its end, over the chip that came or from the one that
    // left.
    if (!chip || !to || (chip->slot && chip->destroying) || to->Chip() || to->swapping ||
        (chip->slot && chip->slot->swapping)) {
        return false;
    }
    if (to->block && !to->block->CanItContainChip()) {
        return false;
    }
    to->SetChip(chip);
    chip->GetTransform()->SetPosition(to->GetTransform()->Position());
    return true;
}

void Teleport::Serialize(pugi::xml_node& xContent) {
    // Once resolved, the live cell gives the position; without it, the stored coordinate is
    // written.
    const int2 position = target ? target->position : target_postion;
    xContent.append_attribute("target") = position.ToString().c_str();
}

void Teleport::Deserialize(const pugi::xml_node& xContent, const Ref<SlotContent>& slotContent) {
    if (const pugi::xml_attribute attribute = xContent.attribute("target")) {
        slotContent->Item("target")->Coordinate = int2::Parse(attribute.value());
    }
}

// Undead blocker

void UndeadBlocker::Describe(TypeBuilder<UndeadBlocker>& type) {}

void UndeadBlocker::OnSetupByContentInfo(const Ref<Slot>& cell, const Ref<SlotContent>&) {
    if (cell) {
        cell->UndeadBlocker = Ref<IBlock>(this);
    }
}
