/*
 * Chooses where a chip falls: straight on if it can, otherwise diagonally past an obstacle. When
 * the board enters its gravity mode, OnStartFalling works out which cells are fed by straight
 * falls. GetFallingSlot then tries each falling direction and leaves the diagonal cells to
 * CheckTarget, which uses that list to keep slides out of cells that will be filled from above.
 */
#include "game/match3/chips/physics/realistic_chip_physic.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/generators/slot_generator.h"
#include "game/match3/board/slot.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/playing_mode.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

VELDER_REGISTER(RealisticChipPhysic);

namespace {

bool Contains(const std::vector<Velder::Ref<Slot>>& slots, const Velder::Ref<Slot>& slot) {
    return std::ranges::find(slots, slot) != slots.end();
}

/// The neighbour on a side, or an empty handle. Every chip at rest asks for its neighbours in every frame, so this
/// lends the cell's own handle instead of copying it.
const Velder::Ref<Slot>& Near(const Slot& slot, Side side) {
    // Static because a reference to it is returned and must outlive the call.
    static const Velder::Ref<Slot> none;
    const Velder::Ref<Slot>* found = slot.nearSlot.Find(side);
    return found ? *found : none;
}

} // namespace

void RealisticChipPhysic::Initialize() {
    // The one instance serves every board, so it listens once however often boards are built.
    Project::onPlayingModeChanged.Remove(this, &RealisticChipPhysic::OnStartFalling);
    Project::onPlayingModeChanged.Add(this, &RealisticChipPhysic::OnStartFalling);
}

bool RealisticChipPhysic::GeneratorChecker(const Velder::Ref<ISlotModifier>& modifier) {
    // Goes by the class name, so a modifier counts as a generator if its name contains this text
    // anywhere.
    return modifier && modifier->GetType().Name().find("SlotGenerator") != std::string::npos;
}

void RealisticChipPhysic::OnStartFalling(PlayingMode mode) {
    if (mode != PlayingMode::Gravity) {
        return;
    }
    straightSlots.clear();
    std::vector<Velder::Ref<Slot>> opened;
    std::vector<Velder::Ref<Slot>> closed;
    for (const auto& [position, slot] : Slot::all) {
        if (slot && !slot->block && slot->CheckModifier(&RealisticChipPhysic::GeneratorChecker)) {
            opened.push_back(slot);
        }
    }
    // The search spreads from the open generator cells, which count as fed themselves, along the
    // falling directions. A blocked cell is neither added nor passed, so the cells behind it stay
    // off the list unless another way reaches them, and slides may fill them.
    straightSlots = opened;
    while (!opened.empty()) {
        const Velder::Ref<Slot> current = opened.front();
        opened.erase(opened.begin());
        closed.push_back(current);
        for (const auto& [side, next] : current->falling) {
            if (next && !next->block && !Contains(straightSlots, next) && !Contains(opened, next) &&
                !Contains(closed, next)) {
                straightSlots.push_back(next);
                opened.push_back(next);
            }
        }
    }
}

bool RealisticChipPhysic::IsFedStraight(const Velder::Ref<Slot>& slot) const {
    return Contains(straightSlots, slot);
}

Velder::Ref<Slot> RealisticChipPhysic::GetFallingSlot(const Velder::Ref<Slot>& currentSlot) {
    const area field = SessionInfo::current->design->Area();
    for (const auto& [side, target] : currentSlot->falling) {
        bool locked = false;
        if (target) {
            // A straight fall comes before any slide in the same direction.
            if (IsAvailableForFalling(target)) {
                return target;
            }
            // The chip below is still moving away; no slide is tried past it.
            if (target->Chip() && target->Chip()->falling) {
                continue;
            }
            // A resting chip ahead is half of the lock; a missing or blocked target leaves the
            // chip free to slide.
            locked = target->Chip() && !target->block;
        }
        const Velder::Ref<Slot>& upper = Near(*currentSlot, Ondrel::GameCore::Utils::MirrorSide(side));
        // The lock holds only if a resting chip also sits behind, in an open cell. A chip packed
        // into such a column slides only where the side cell is missing or blocked.
        locked = locked && upper && upper->Chip() && !upper->Chip()->falling && !upper->block;
        // Both sides are tried; chance only decides which comes first, so slides do not favour one
        // side.
        const int dir = Velder::Random::Value() > 0.5f ? 1 : -1;
        if (Velder::Ref<Slot> slide = CheckTarget(*currentSlot, locked, side, -dir, field.Right())) {
            return slide;
        }
        if (Velder::Ref<Slot> slide = CheckTarget(*currentSlot, locked, side, dir, field.Left())) {
            return slide;
        }
    }
    return nullptr;
}

Velder::Ref<Slot> RealisticChipPhysic::CheckTarget(const Slot& slot, bool locked, Side directionSide,
                                                   int offsetDirection, int margin) const {
    using Ondrel::GameCore::Utils::RotateSide;
    const Velder::Ref<Slot>& target = Near(slot, RotateSide(directionSide, offsetDirection));
    if (!IsAvailableForFalling(target)) {
        return nullptr;
    }
    // One turn from the falling direction gives the diagonal cell, two turns the cell at the side,
    // from which the diagonal one would be filled by a straight fall.
    const Velder::Ref<Slot>& beside = Near(slot, RotateSide(directionSide, 2 * offsetDirection));
    // The chip at the side can drop into the target itself, so it is left to that chip.
    if (beside && !beside->block && beside->Chip()) {
        return nullptr;
    }
    // Nothing can come down from the side here, so the slide is allowed even for a locked chip.
    if (!beside || beside->block) {
        return target;
    }
    if (locked) {
        return nullptr;
    }
    return !IsFedStraight(target) && slot.X() != margin ? target : nullptr;
}
