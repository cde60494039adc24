/*
 * Draws its stain as part of the region shared by its kind, and listens to the hit solutions
 * announced through Project between Initialize and OnKill. A solution whose group covers its cell
 * is turned into a hit of its own, unless a cell of that group holds a destroyable chip. As it
 * breaks, it has the region drawn again.
 */
#include "game/match3/pieces/blockers/oil.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/pieces/shared_region.h"
#include "game/match3/session/project.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(Oil);

void Oil::Describe(TypeBuilder<Oil>& type) {
    type.Field("slotRenderer", &Oil::slotRenderer);
}

void Oil::Initialize() {
    ISlotModifier::Initialize();
    Project::onHitSolution.Add(this, &Oil::OnHitSolution);
}

void Oil::OnKill() {
    Project::onHitSolution.Remove(this, &Oil::OnHitSolution);
    ISlotModifier::OnKill();
}

void Oil::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>&) {
    StartRoutine(SharedRegion<Oil>::Creating(Ref<Oil>(this), false));
}

void Oil::OnSetup(const Ref<Slot>&) {
    StartRoutine(SharedRegion<Oil>::Creating(Ref<Oil>(this), true));
}

void Oil::Rebuild() {
    SharedRegion<Oil>::EmitRenderer(slotRenderer);
    SharedRegion<Oil>::RebuildRenderer();
}

void Oil::OnHitSolution(const Ref<HitContext>& hit) {
    if (!hit || !hit->group || !slot || std::ranges::find(*hit->group, slot) == hit->group->end()) {
        return;
    }
    // A blow that takes a destroyable chip leaves the oil to the hits of its own cells.
    const bool destroyable =
        std::ranges::any_of(*hit->group, [](const Ref<Slot>& cell) { return cell && cell->Has<DestroyableChip>(); });
    if (!destroyable) {
        // The hit goes straight to the base modifier with no context and not by way of the cell,
        // so what lies over the oil does not take it.
        ISlotModifier::Hit(nullptr);
    }
}

Routine Oil::Destroying() {
    PlaySound("Destroying");
    Rebuild();
    PlayClip("Destroying");
    co_yield NextFrame{};
}
