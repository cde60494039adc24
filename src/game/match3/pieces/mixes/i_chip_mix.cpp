/*
 * Runs the common life of a mix: lock gravity, play the start effect, wait for the pattern, unlock
 * and die. Subclasses supply the pattern in Destroying and take their data from the two chips in
 * Prepare, which therefore has to be called before Activate. IMixableChipMix has no pattern of its
 * own and waits for a routine obtained from one of the chips.
 */
#include "game/match3/pieces/mixes/i_chip_mix.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/kit/content/content.h"

#include <algorithm>

using namespace Velder;

void IChipMix::Describe(TypeBuilder<IChipMix>& type) {
    type.Field("mixEffect", &IChipMix::mixEffect);
}
VELDER_REGISTER(IChipMix);

void IChipMix::Initialize() {
    ILiveContent::Initialize();
    animator = GetComponent<ContentAnimator>();
    sound = GetComponent<ContentSound>();
}

void IChipMix::Activate() {
    StartRoutine(Process());
}

Routine IChipMix::Process() {
    const Routine destroying = Destroying();
    const Ref<ILiveContent> self(this);
    ISlotContent::gravityLockers.push_back(self);
    if (mixEffect) {
        if (const Ref<IEffect> effect = CreateDestroyingEffect(mixEffect)) {
            OnCreateDestroyingEffect(effect);
            effect->Play();
        }
    }
    co_yield destroying;
    std::erase(ISlotContent::gravityLockers, self);
    Kill();
}

// Gives null for a missing template or a failed creation, so callers check the result before using
// it.
Ref<IEffect> IChipMix::CreateDestroyingEffect(const Ref<IEffect>& effect) {
    if (!effect) {
        return nullptr;
    }
    const Ref<IEffect> created = Content::Emit(effect);
    if (created) {
        created->GetTransform()->SetPosition(GetTransform()->Position());
    }
    return created;
}

void IMixableChipMix::Describe(TypeBuilder<IMixableChipMix>&) {}
VELDER_REGISTER(IMixableChipMix);

void IMixableChipMix::Prepare(const Ref<IChip>& firstChip, const Ref<IChip>& secondChip) {
    IMixable* first = firstChip ? dynamic_cast<IMixable*>(firstChip.Get()) : nullptr;
    IMixable* second = secondChip ? dynamic_cast<IMixable*>(secondChip.Get()) : nullptr;
    if (!first && !second) {
        throw InvalidOperationException("IMixableChipMix: one of mixed chips must implement IMixable interface");
    }
    // When this is false, second is never null: the check above rules out both missing, and a lone
    // first always wins. Priorities 2 and 1 let the first lead, while 2 and 2 go to the second.
    // The leader receives the other chip as its partner.
    const bool firstWins = first && (!second || first->GetMixingLogicPriority() > second->GetMixingLogicPriority());
    logic = firstWins ? first->Mixing(secondChip) : second->Mixing(firstChip);
}

Routine IMixableChipMix::Destroying() {
    co_yield logic;
}
