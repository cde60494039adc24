/*
 * Runs the hammer from the wait for a tap to the blow. Logic switches the board to click mode and
 * polls while OnClick records the tapped cell and the cells that may be struck. A valid tap
 * commits the booster; Strike then hits the straight neighbours through HammerBombEffect, and
 * Logic hits the target itself last. A cancelled wait skips the blow and the counters but goes
 * through the same clean-up.
 */
#include "game/match3/hud/boosters/glove_booster.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "game/match3/board/contents/dirt.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/goals/carpet_goals.h"
#include "game/match3/hud/boosters/booster_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/grid/side.h"
#include "game/match3/pieces/blockers/carpet.h"
#include "game/match3/pieces/blockers/ground.h"
#include "game/match3/pieces/blockers/honey.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/blockers/liquorice_lock.h"
#include "game/match3/pieces/blockers/oil.h"
#include "game/match3/pieces/blockers/sandwich.h"
#include "game/match3/rules/control_assistant.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using namespace Velder;
using namespace Ondrel::GameCore;

VELDER_REGISTER(GloveBooster);

void GloveBooster::Describe(TypeBuilder<GloveBooster>& type) {
    type.Field("boosterEffect", &GloveBooster::boosterEffect);
    type.Field("destroyingEffect", &GloveBooster::destroyingEffect);
    type.Field("destroyedTime", &GloveBooster::destroyedTime);
}

namespace {

/// Lets content born in the current match be hit by the hammer's blow.
void Age(const Ref<Slot>& cell) {
    // Moves the birth date one match back, and only for the cell's current content.
    if (const Ref<ISlotContent> content = cell->GetCurrentContent()) {
        --content->birthDate;
    }
}

} // namespace

// One fitting piece of content is enough. A chip must be at rest and either lie in a cell of a
// physical colour, be a bomb or be destroyable; the listed blockers count without a further test.
bool GloveBooster::IsTarget(const Ref<Slot>& cell) {
    for (const Ref<ISlotContent>& content : cell->Content()) {
        if (const Ref<IChip> chip = content.As<IChip>();
            chip && !chip->falling &&
            (ItemColorUtils::IsPhysicalColor(cell->GetColor()) || chip.Is<IBomb>() || chip.Is<DestroyableChip>())) {
            return true;
        }
        if (content.Is<Sandwich>() || content.Is<LiquoriceLock>() || content.Is<Ice>() || content.Is<Dirt>() ||
            content.Is<Honey>() || content.Is<Ground>()) {
            return true;
        }
    }
    return false;
}

// Gathers the targets anew at each tap, because the board may have changed since the last one. An
// unfit tap is stored too, but HasValidTarget turns it down and the wait goes on until another tap
// replaces it.
void GloveBooster::OnClick(const Ref<Slot>& tapped) {
    slot = tapped;
    _targets.clear();
    for (const auto& [position, cell] : Slot::allActive) {
        if (cell && Slot::IsInteractive(cell) && IsTarget(cell)) {
            _targets.push_back(cell);
        }
    }
}

bool GloveBooster::HasValidTarget() const {
    return slot && std::ranges::find(_targets, slot) != _targets.end();
}

Routine GloveBooster::Logic() {
    const Ref<ControlAssistant> control = ControlAssistant::main;
    control->ChangeMode(ControlAssistant::ControlMode::Click);
    control->onClick.Add(this, &GloveBooster::OnClick);
    while (!HasValidTarget() && !IsCanceled()) {
        co_yield WaitSeconds{0.1f};
    }
    // From here on the blow lands whatever the button says, and the player pays for it.
    const bool canceledBeforeTarget = IsCanceled();
    Commit();
    if (control) {
        control->ChangeMode(ControlAssistant::ControlMode::Regular);
        control->onClick.Remove(this, &GloveBooster::OnClick);
    }
    if (!canceledBeforeTarget) {
        const Ref<Slot> target = slot;
        // Built before the effect and the neighbours' hits, so the reason follows what the target
        // held when it was chosen: a bomb gives BombExplosion, anything else Booster.
        const Ref<HitContext> context =
            Make<HitContext>(HitContext::Cells(target), HitContext::Cells(target),
                             target->Chip().Is<IBomb>() ? HitReason::BombExplosion : HitReason::Booster);
        if (boosterEffect) {
            const Ref<IEffect> effect = Content::Emit<IEffect>(boosterEffect);
            if (effect) {
                effect->GetTransform()->SetParent(nullptr);
                effect->GetTransform()->SetPosition(target->GetTransform()->Position());
                effect->Play(false);
            }
            // The wait applies only when a booster effect is assigned; without one the blow lands
            // at once. The target is tested again afterwards, since time has passed.
            co_yield WaitSeconds{destroyedTime};
        }
        if (target) {
            Strike(target);
            // With oil over a destroyable chip, the hit goes straight to the chip instead of
            // through the cell, and the content is not aged.
            if (Ref<Slot> cell = target; cell->Find<Oil>() && cell->Find<DestroyableChip>()) {
                cell->Find<DestroyableChip>()->Hit(context);
            } else {
                Age(cell);
                cell->Hit(context);
            }
        }
        // A cancelled hammer reaches neither counter, so it does not count as used and does not
        // advance the match date.
        ++SessionInfo::current->boostersCount;
        ++SessionInfo::current->rule->matchDate;
    }
    slot = nullptr;
    if (BoosterAssistant::main) {
        BoosterAssistant::main->boosterMode.reset();
    }
    Kill();
}

void GloveBooster::Strike(Ref<Slot> target) {
    // Must come before HammerBombEffect, which reads this mark to decide whether the neighbours
    // get carpet too.
    if (SessionInfo::current->IsLevelGoal<CarpetGoal>() && target->Chip() && target->modifiers.empty()) {
        target->SetPutCarpet(true);
    }
    HammerBombEffect(target);
}

// Hits only the neighbours; the target serves as the origin and is left to the caller.
void GloveBooster::HammerBombEffect(const Ref<Slot>& target) {
    if (destroyingEffect) {
        if (const Ref<IEffect> effect = Content::Emit<IEffect>(destroyingEffect)) {
            effect->GetTransform()->SetPosition(target->GetTransform()->Position());
            effect->Play();
        }
    }
    // Read before any hit lands, while the target's carpet is still as it was.
    const bool spreadCarpet = target->Find<Carpet>() || target->PutCarpet();
    std::vector<Ref<Slot>> group;
    for (const Side side : Utils::straightSides) {
        const Ref<Slot> neighbour = Slot::allActive.GetOr(target->position + side);
        // Sides without an active cell are skipped, so a target in the corner of the board has two
        // neighbours.
        if (neighbour && neighbour != target) {
            group.push_back(neighbour);
            if (spreadCarpet) {
                neighbour->SetPutCarpet(true);
            }
        }
    }
    const Ref<HitContext> context =
        Make<HitContext>(HitContext::Cells(target), HitContext::Cells(group), HitReason::BombExplosion);
    // A separate pass, so that each neighbour has its carpet mark before the first of them is hit.
    for (const Ref<Slot>& neighbour : group) {
        Age(neighbour);
        neighbour->HitAndScore(context);
    }
}
