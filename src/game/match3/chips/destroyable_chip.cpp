/*
 * Breaks an obstacle when an ordinary chip beside it is matched. Initialize subscribes to the
 * announcement that some content is about to be destroyed, OnKill unsubscribes, and the handler in
 * between filters the announcements and passes the match's own hit on.
 */
#include "game/match3/chips/destroyable_chip.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/content_kind.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/session/project.h"

VELDER_REGISTER(DestroyableChip);
VELDER_REGISTER(StoneChip);
VELDER_REGISTER(WishStoneChip);

void DestroyableChip::Initialize() {
    IChip::Initialize();
    Project::onSlotContentPrepareToDestroy.Add(this, &DestroyableChip::OnChipDestroyed);
}

void DestroyableChip::OnKill() {
    Project::onSlotContentPrepareToDestroy.Remove(this, &DestroyableChip::OnChipDestroyed);
    IChip::OnKill();
}

Velder::Routine DestroyableChip::Destroying() {
    PlaySound("Destroying");
    PlayClip("Destroying");
    co_yield Velder::NextFrame{};
}

void DestroyableChip::OnChipDestroyed(const Velder::Ref<ISlotContent>& content) {
    if (destroying || !content || content.Get() == this) {
        return;
    }
    const Velder::Ref<HitContext> hit = content->context;
    if (!hit || hit->reason != HitReason::Matching) {
        return;
    }
    // Another obstacle's destruction is ignored, so breaking does not spread from one obstacle to
    // the next.
    if (content.Is<DestroyableChip>() || !content.Is<IChip>()) {
        return;
    }
    if (!slot || !content->slot || slot->position.FourSideDistanceTo(content->slot->position) > 1) {
        return;
    }
    // With oil in the cell the chip takes the hit itself; otherwise the whole cell is hit and
    // scored.
    for (const Velder::Ref<ISlotContent>& item : slot->Content()) {
        if (ContentKind::Is(item.Get(), ContentKind::oil)) {
            Hit(hit);
            return;
        }
    }
    slot->HitAndScore(hit);
}
