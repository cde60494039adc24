/*
 * Two cell modifiers that are each drawn with their own kind as one shared region. Both setup
 * paths start the region's Creating routine, which gets false when a design record sets the object
 * up and true when it is set up on a slot alone. The holder also listens to added contents and to
 * successful swaps, and takes itself off the board as soon as PutCarpet of its slot answers true.
 */
#include "game/match3/pieces/blockers/carpet.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/goals/carpet_goals.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/shared_region.h"
#include "game/match3/session/project.h"

using namespace Velder;

VELDER_REGISTER(Carpet);
VELDER_REGISTER(CarpetHolder);

// Carpet

void Carpet::Describe(TypeBuilder<Carpet>& type) {
    type.Field("slotRenderer", &Carpet::slotRenderer);
}

void Carpet::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>&) {
    StartRoutine(SharedRegion<Carpet>::Creating(Ref<Carpet>(this), false));
}

void Carpet::OnSetup(const Ref<Slot>&) {
    StartRoutine(SharedRegion<Carpet>::Creating(Ref<Carpet>(this), true));
}

bool Carpet::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    return goal.Is<CarpetGoal>();
}

void Carpet::Rebuild() {
    SharedRegion<Carpet>::EmitRenderer(slotRenderer);
    SharedRegion<Carpet>::RebuildRenderer();
}

// Carpet holder

void CarpetHolder::Describe(TypeBuilder<CarpetHolder>& type) {
    type.Field("slotRenderer", &CarpetHolder::slotRenderer);
}

bool CarpetHolder::IsTagVisible(const Ref<SlotSettings>& slot) {
    return slot->HasContent("CarpetHolder");
}

void CarpetHolder::Initialize() {
    ISlotModifier::Initialize();
    // Both handlers are bound to this object, so OnKill removes the same two pairs.
    Project::onSlotContentAdded.Add(this, &CarpetHolder::OnContentAdded);
    Project::onSwapSuccess.Add(this, &CarpetHolder::OnSwapSuccess);
}

void CarpetHolder::OnKill() {
    Project::onSlotContentAdded.Remove(this, &CarpetHolder::OnContentAdded);
    Project::onSwapSuccess.Remove(this, &CarpetHolder::OnSwapSuccess);
    ISlotModifier::OnKill();
}

bool CarpetHolder::IsCompatibleWithGoal(const Ref<ILevelGoal>& goal) const {
    return goal.Is<TargetedCarpetGoal>();
}

void CarpetHolder::OnSetupByContentInfo(const Ref<Slot>&, const Ref<SlotContent>&) {
    StartRoutine(SharedRegion<CarpetHolder>::Creating(Ref<CarpetHolder>(this), false));
}

void CarpetHolder::OnSetup(const Ref<Slot>&) {
    StartRoutine(SharedRegion<CarpetHolder>::Creating(Ref<CarpetHolder>(this), true));
}

void CarpetHolder::Rebuild() {
    SharedRegion<CarpetHolder>::EmitRenderer(slotRenderer);
    SharedRegion<CarpetHolder>::RebuildRenderer();
}

void CarpetHolder::DestroyHolder() {
    // The holder leaves its cell while slot still names it, and only then is killed; without a
    // slot there is nothing to detach from.
    if (slot) {
        slot->DetachContent(Ref<ISlotContent>(this));
    }
    Kill();
}

void CarpetHolder::OnContentAdded(const Ref<ISlotContent>& content) {
    // The tests run from left to right, so PutCarpet is asked only when the content landed in the
    // holder's own cell.
    if (content && slot && content->slot == slot && slot->PutCarpet()) {
        DestroyHolder();
    }
}

void CarpetHolder::OnSwapSuccess() {
    // No position is compared here: any successful swap on the board makes each holder ask its own
    // cell.
    if (slot && slot->PutCarpet()) {
        DestroyHolder();
    }
}
