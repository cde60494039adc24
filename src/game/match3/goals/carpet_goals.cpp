/*
 * Tracks how much of the board lacks carpet and decides which slots a hit spreads it to. Hits mark
 * slots through OnHitSolution; when a carpet is added, an icon may fly to the counter, and its
 * landing refreshes the value. The count is always derived from the board through Uncovered, so
 * missed events cannot make it drift. When nothing is uncovered, Finish ends the subscriptions.
 * TargetedCarpetGoal narrows the same flow to slots with a CarpetHolder.
 */
#include "game/match3/goals/carpet_goals.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/pieces/blockers/carpet.h"
#include "game/match3/pieces/bombs/cross_gray_bomb.h"
#include "game/match3/pieces/mixes/cross_explosion_mix.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

using namespace Velder;

namespace {

bool HoldsCarpet(const Ref<Slot>& slot) {
    return slot->Has<Carpet>();
}

bool CarpetedOrMarked(const Ref<Slot>& slot) {
    // A null slot counts as neither carpeted nor marked, so callers may pass one.
    return slot && (HoldsCarpet(slot) || slot->PutCarpet());
}

/// The line directions of a rocket, or else of a line mix, in the cell.
std::pair<bool, bool> LineOf(const Ref<Slot>& slot) {
    if (const Ref<CrossGrayBomb> rocket = slot->Chip().As<CrossGrayBomb>()) {
        // A rocket without a direction falls through to the mix, which may still have one.
        if (rocket->IsHorizontal() || rocket->IsVertical()) {
            return {rocket->IsHorizontal(), rocket->IsVertical()};
        }
    }
    if (const Ref<CrossExplosionMix> mix = slot->chipMix.As<CrossExplosionMix>()) {
        return {mix->IsHorizontal(), mix->IsVertical()};
    }
    return {false, false};
}

bool StrictlyBetween(int value, int a, int b) {
    // Both ends are excluded: between 2 and 5 lie 3 and 4, in whichever order the ends are given.
    return std::min(a, b) < value && value < std::max(a, b);
}

} // namespace

void CarpetGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    ILevelGoal::SetInfo(info, session);
    Project::onSlotContentAdded.Add(this, &CarpetGoal::OnContentAdded);
    Project::onHitSolution.Add(this, &CarpetGoal::OnHitSolution);
}

int CarpetGoal::Uncovered() const {
    const int cells = ILiveContent::Count<Slot>();
    // This relies on a cell holding at most one carpet; a second one would hide an uncovered cell.
    return cells - ILiveContent::Count<Carpet>();
}

// Counting only when an icon lands would let a winning last move open the offer of more moves.
bool CarpetGoal::IsComplete() {
    count = Uncovered();
    return count <= 0;
}

void CarpetGoal::Finish(const Ref<::TargetCounter>& widget) {
    // Unsubscribing first means that carpets added later launch no icons and hits mark no more
    // slots for this goal.
    Project::onSlotContentAdded.Remove(this, &CarpetGoal::OnContentAdded);
    Project::onHitSolution.Remove(this, &CarpetGoal::OnHitSolution);
    if (SessionInfo::current) {
        SessionInfo::current->IsCompleteTarget(true);
    }
    if (widget) {
        widget->Complete();
    }
}

void CarpetGoal::ShowValue(const Ref<::TargetCounter>& widget) {
    count = Uncovered();
    if (count >= 1) {
        if (widget) {
            widget->ShowValue(count);
        }
        return;
    }
    Finish(widget);
}

void CarpetGoal::OnContentAdded(const Ref<ISlotContent>& content) {
    if (content.Is<Carpet>()) {
        AddEffect(content);
    }
}

void CarpetGoal::AddEffect(const Ref<ISlotContent>& content) {
    const Ref<CollectionEffect> effect =
        collectionEffect && _counter ? Content::Emit<CollectionEffect>(collectionEffect) : nullptr;
    // With no effect template or no counter there is no landing to wait for, so the value is
    // refreshed at once.
    if (!effect) {
        ShowValue(_counter);
        return;
    }
    PlaceOnBoard(effect, content->GetTransform()->Position());
    effect->SetTarget(_counter->nodeTarget);
    if (SessionInfo::current) {
        // The session is told false while the icon is in the air and true when it lands, before
        // the value is shown.
        SessionInfo::current->IsCompleteTarget(false);
    }
    effect->onReach.Add(this, [this] {
        if (SessionInfo::current) {
            SessionInfo::current->IsCompleteTarget(true);
        }
        ShowValue(_counter);
    });
    effect->Play(true);
}

int CarpetGoal::ContentWorth(const Ref<Slot>& slot) {
    int value = 0;
    const Ref<ISlotContent> current = slot->GetCurrentContent();
    if (IDestroyable* destroyable = current ? current->Destroyable() : nullptr) {
        value += destroyable->DestroyReward();
    }
    if (current.Is<IBlock>()) {
        // A block adds to the reward of its content, so an uncovered block with a reward of 20
        // comes to 100 + 20 + 100 = 220 in GetAssess.
        value += 100;
    }
    return value;
}

int CarpetGoal::GetAssess(const Ref<Slot>& slot) {
    return (HoldsCarpet(slot) ? 0 : 100) + ContentWorth(slot);
}

void CarpetGoal::OnHitSolution(const Ref<HitContext>& context) {
    const std::vector<Ref<Slot>> group = context->group.value_or(std::vector<Ref<Slot>>{});
    const std::vector<Ref<Slot>>& hitters = context->hitterGroup;
    // The hit carries carpet if an exploding hitter, or any slot of a match, is already carpeted
    // or marked. Then the whole group gets it; otherwise only slots beyond a carpet on a rocket's
    // line can.
    const bool involved =
        (context->reason == HitReason::BombExplosion && std::ranges::any_of(hitters, &CarpetedOrMarked)) ||
        (context->reason == HitReason::Matching && std::ranges::any_of(group, &CarpetedOrMarked));
    if (involved) {
        for (const Ref<Slot>& slot : hitters) {
            if (slot && slot->GetCurrentContent().Is<IBomb>() && !CarpetedOrMarked(slot)) {
                // A bomb's own slot is carpeted right away as well as marked, while the slots of
                // the group are only marked.
                slot->SetPutCarpet(true);
                slot->AddCarpet(context);
            }
        }
        for (const Ref<Slot>& slot : group) {
            if (slot && !CarpetedOrMarked(slot)) {
                slot->SetPutCarpet(true);
            }
        }
        return;
    }

    std::vector<Ref<Slot>> carpeted;
    // Only real carpets are gathered, and before any marking below, so a slot marked in this pass
    // does not spread carpet further.
    std::ranges::copy_if(group, std::back_inserter(carpeted),
                         [](const Ref<Slot>& slot) { return slot && HoldsCarpet(slot); });
    if (carpeted.empty()) {
        return;
    }
    std::vector<Ref<Slot>> pieces;
    const auto addPiece = [&pieces](const Ref<Slot>& slot) {
        // A slot may be in both the group and the hitters, so it is taken only once.
        if (slot && std::ranges::find(pieces, slot) == pieces.end()) {
            pieces.push_back(slot);
        }
    };
    for (const Ref<Slot>& slot : group) {
        if (slot && slot->Chip().Is<IBomb>()) {
            addPiece(slot);
        }
    }
    for (const Ref<Slot>& slot : hitters) {
        if (slot && (slot->Chip().Is<IBomb>() || slot->chipMix)) {
            addPiece(slot);
        }
    }
    for (const Ref<Slot>& piece : pieces) {
        const auto [horizontal, vertical] = LineOf(piece);
        for (const Ref<Slot>& target : group) {
            if (!target) {
                continue;
            }
            for (const Ref<Slot>& carpet : carpeted) {
                // Carpet is carried away from the piece: with a horizontal rocket at X 1 and a
                // carpet at X 3, a target at X 5 is marked, but one at X 2 is not, since the line
                // has not crossed the carpet there.
                const bool across =
                    (horizontal && !target->PutCarpet() && StrictlyBetween(carpet->X(), piece->X(), target->X())) ||
                    (vertical && StrictlyBetween(carpet->Y(), piece->Y(), target->Y()));
                if (across) {
                    target->SetPutCarpet(true);
                }
            }
        }
    }
}

// A holder under a carpet is covered, though it stays: only a mark for carpet takes it away, and a carpeted slot
// is never marked.
int TargetedCarpetGoal::Uncovered() const {
    return ILiveContent::Count<CarpetHolder>(
        [](const Ref<CarpetHolder>& holder) { return !holder->slot || !holder->slot->Has<Carpet>(); });
}

void TargetedCarpetGoal::OnContentAdded(const Ref<ISlotContent>& content) {
    // Carpet laid where there is no holder does not change this goal's count, so it sends no icon.
    if (content.Is<Carpet>() && content->slot && content->slot->Has<CarpetHolder>()) {
        AddEffect(content);
    }
}

int TargetedCarpetGoal::GetAssess(const Ref<Slot>& slot) {
    // The holder alone brings the 100, whether or not a carpet already lies on it.
    return (slot->Has<CarpetHolder>() ? 100 : 0) + ContentWorth(slot);
}

VELDER_REGISTER(CarpetGoal);
VELDER_REGISTER(TargetedCarpetGoal);
