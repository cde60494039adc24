/*
 * Picks a colour, sends a strike to each matching cell and then hits those cells, after planting
 * copies of the partner piece if it was swapped with another bomb. Mixing drives it all: it
 * chooses colour, copy and targets, launches the strikes, waits, and ends with DestroyTargets and
 * Hide. Landings run on their own through OnStrikeReached and share _bombReference and the effect
 * list with it. The bomb may be destroyed during a wait, so Mixing tests self after each one
 * before going on.
 */
#include "game/match3/pieces/bombs/node_bomb.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/trail_renderer.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/strikes/strike_effect.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/pieces/bombs/cross_gray_bomb.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/currencies/special_piece.h"

#include <algorithm>

using Velder::Ref;

void NodeBomb::Describe(Velder::TypeBuilder<NodeBomb>& type) {
    type.Field("mixingPriority", &NodeBomb::mixingPriority);
    type.Field("rocketEffect", &NodeBomb::rocketEffect);
    type.Field("horizontalGrayBomb", &NodeBomb::horizontalGrayBomb);
    type.Field("verticalGrayBomb", &NodeBomb::verticalGrayBomb);
    type.Field("activationEffect", &NodeBomb::activationEffect);
    type.Field("activationChipEffect", &NodeBomb::activationChipEffect);
    type.Field("destroyingChipEffect", &NodeBomb::destroyingChipEffect);
}
VELDER_REGISTER(NodeBomb);

void NodeBomb::Initialize() {
    IChip::Initialize();
    SpecialPieceFrame::CountCreation(SpecialPiece::DISCO_BALL);
}

void NodeBomb::Explode() {
    if (slot) {
        slot->HitAndScore();
    }
}

// Going off alone is a mix without a partner, so the colour comes from the bomb itself or from the
// session.
Velder::Routine NodeBomb::Destroying() {
    co_yield Mixing(nullptr);
}

std::vector<Ref<Slot>> NodeBomb::GetTargets(const Ref<IChip>& secondChip) {
    std::vector<Ref<Slot>> targets;
    // Two of these bombs together take every active cell whose current content is destroyable and
    // not yet breaking. Otherwise only chips of targetColor count, so ChooseTargetColor must have
    // run first.
    const bool everything = secondChip.Is<NodeBomb>();
    for (const auto& [position, cell] : Slot::allActive) {
        if (!cell) {
            continue;
        }
        if (everything) {
            const Ref<ISlotContent> content = cell->GetCurrentContent();
            if (content && content->Destroyable() && !content->destroying) {
                targets.push_back(cell);
            }
        } else if (cell->GetColor() == targetColor && cell->Chip() && !cell->Chip()->destroying) {
            targets.push_back(cell);
        }
    }
    return targets;
}

void NodeBomb::ChooseTargetColor(const Ref<IChip>& secondChip) {
    const IColored* own = Colored();
    targetColor = own ? own->color : ItemColor::Unknown;
    // The bomb's own colour comes first, then the partner's, then a random one from the session;
    // each fallback is tried only while no physical colour has been found.
    if (!ItemColorUtils::IsPhysicalColor(targetColor) && secondChip && secondChip->Colored()) {
        targetColor = secondChip->Colored()->color;
    }
    if (!ItemColorUtils::IsPhysicalColor(targetColor) && SessionInfo::current) {
        targetColor = SessionInfo::current->RandomColor();
    }
}

Ref<IChip> NodeBomb::PieceToCopy(const Ref<IChip>& secondChip) const {
    // There is nothing to copy for a lone bomb, a plain chip, another bomb of this class or a
    // piece without an original. The result is taken from the original, not from the swapped
    // piece.
    if (!secondChip || !secondChip.Is<IBomb>() || secondChip.Is<NodeBomb>() || !secondChip->original) {
        return nullptr;
    }
    return secondChip->original->GetComponent<IChip>();
}

Velder::Routine NodeBomb::Mixing(Ref<IChip> secondChip) {
    // The bomb hides itself at the end; its fields must outlive that.
    const Ref<NodeBomb> self = this;
    SpecialPieceFrame::CollectCoins(SpecialPiece::DISCO_BALL, GetTransform()->Position());
    ChooseTargetColor(secondChip);
    if (secondChip && activationEffect) {
        _activationEffect = ISlotContent::CreateDestroyingEffect(activationEffect);
        if (_activationEffect) {
            _activationEffect->Play(true);
        }
    }
    // The copy and the rocket test are settled before the first wait, after which a special
    // partner has been hidden.
    _bombReference = PieceToCopy(secondChip);
    const bool partnerIsRocket = secondChip.Is<CrossGrayBomb>();

    // The mix plays this routine on the bomb's behalf: a blow that destroys the bomb meanwhile ends it.
    co_yield Velder::WaitSeconds{0.5f};
    if (!self) {
        co_return;
    }

    rainbowLockers.push_back(self);
    std::vector<Ref<Slot>> targets = GetTargets(secondChip);
    // Without this the bomb could send a strike to the cell it stands in and hit it.
    std::erase(targets, slot);
    // A special partner has been hidden by now, but it still tells where it stood.
    const Ref<Slot> partnerSlot = secondChip.Get() && secondChip->slot ? secondChip->slot : slot;
    const Ref<HitContext> hitContext = Velder::Make<HitContext>(
        HitContext::Cells(std::vector<Ref<Slot>>{slot, partnerSlot}), targets, HitReason::Matching);

    const int count = static_cast<int>(targets.size());
    // Ten targets take about 1 s to launch; with 0.5 s before and 1 s after, the hits begin about
    // 2.5 s into the mix.
    for (int index = 0; index < count; ++index) {
        LaunchStrike(targets[index], index, count, partnerIsRocket);
        co_yield Velder::WaitSeconds{0.1f};
        if (!self) {
            co_return;
        }
    }
    co_yield Velder::WaitSeconds{1.f};
    if (!self) {
        co_return;
    }

    // Only with copies are the hits spaced out, so only then does the order show: largest Y first,
    // equal rows in the order gathered.
    if (_bombReference) {
        std::ranges::stable_sort(targets, std::ranges::greater{}, [](const Ref<Slot>& cell) { return cell->Y(); });
    }
    ClearActivationEffects();
    if (const Ref<IEffect> burst = ISlotContent::CreateDestroyingEffect(destroyingEffect)) {
        burst->Play(true);
    }
    co_yield DestroyTargets(targets, _bombReference, hitContext);
    if (!self) {
        co_return;
    }

    PlaySound("Destroying");
    PlayClip("Destroying");
    while (self && animator && animator->IsPlaying("Destroying")) {
        co_yield Velder::NextFrame{};
    }
    if (self) {
        std::erase(rainbowLockers, Ref<ILiveContent>(self));
        Hide();
    }
}

void NodeBomb::LaunchStrike(const Ref<Slot>& target, int index, int count, bool partnerIsRocket) {
    const Ref<StrikeEffect> strike = Content::Emit<StrikeEffect>(rocketEffect);
    if (!strike) {
        return;
    }
    if (const Ref<Velder::TrailRenderer> trail = strike->GetComponentInChildren<Velder::TrailRenderer>(true)) {
        // Later strikes get shorter trails: of ten, the first has 0.75 s and the last 0.075 s.
        trail->time = static_cast<float>(count - index) * 0.075f;
    }
    strike->GetTransform()->SetPosition(GetTransform()->Position());
    if (const ItemColor color = target->GetColor(); ItemColorUtils::IsPhysicalColor(color)) {
        strike->Repaint(color);
    }
    strike->SetTarget(target->GetTransform());
    // The handler keeps its own reference to the target, because the strike can land after this
    // call has returned. It is added before Play so that no landing is missed.
    strike->onReach.Add(this, [this, target, partnerIsRocket] { OnStrikeReached(target, partnerIsRocket); });
    strike->Play(true);
}

void NodeBomb::OnStrikeReached(const Ref<Slot>& target, bool partnerIsRocket) {
    // A swap through the cell puts its own chips back at its end, over whatever came in meanwhile: a copy placed now
    // would be left without a cell, falling for ever. The strike's work waits until the swap is over.
    if (target->swapping) {
        StartRoutine(ReachAfterSwap(target, partnerIsRocket));
        return;
    }
    if (partnerIsRocket) {
        // Rolled anew at each landing, so one mix can plant both kinds. It replaces the piece from
        // PieceToCopy; Mixing and DestroyTargets only test whether one is set.
        _bombReference = Velder::Random::Range(0, 2) == 0 ? horizontalGrayBomb : verticalGrayBomb;
    }
    if (_bombReference && FieldAssistant::main) {
        if (const Ref<ISlotContent> copy = FieldAssistant::main->Add(_bombReference, target, targetColor)) {
            --copy->birthDate;
        }
        if (const Ref<IChip>& chip = target->Chip()) {
            chip->FlashingBeforDestroying();
        }
    } else if (const Ref<IChip>& chip = target->Chip()) {
        chip->FlashingBeforDestroying();
    }
    // Read after Add, so the sparkle goes to the chip that the cell holds by now; a cell with a
    // block and no chip gets none.
    const Ref<IChip>& chip = target->Chip();
    if (!chip || !activationChipEffect) {
        return;
    }
    if (const Ref<IEffect> sparkle = Content::Emit<IEffect>(activationChipEffect)) {
        sparkle->GetTransform()->SetParent(chip->GetTransform(), false);
        sparkle->GetTransform()->SetLocalPosition(Velder::Vector3::Zero);
        sparkle->Play(true);
        // Kept so that ClearActivationEffects can end it before the targets are hit.
        _chipActivationEffectList.push_back(sparkle);
    }
}

Velder::Routine NodeBomb::ReachAfterSwap(Ref<Slot> target, bool partnerIsRocket) {
    while (target && target->swapping) {
        co_yield Velder::NextFrame{};
    }
    if (target) {
        // The loop has ended with swapping false, so this call does the landing's work instead of
        // queueing again.
        OnStrikeReached(target, partnerIsRocket);
    }
}

void NodeBomb::ClearActivationEffects() {
    if (_activationEffect) {
        _activationEffect->Kill();
    }
    _activationEffect = nullptr;
    for (auto effect = _chipActivationEffectList.rbegin(); effect != _chipActivationEffectList.rend(); ++effect) {
        if (*effect) {
            (*effect)->Kill();
        }
    }
    _chipActivationEffectList.clear();
}

Velder::Routine NodeBomb::DestroyTargets(std::vector<Ref<Slot>> targets, Ref<IChip> bombReference,
                                         Ref<HitContext> hitContext) {
    while (!targets.empty()) {
        const Ref<Slot> target = targets.front();
        targets.erase(targets.begin());
        // Tested at the cell's turn, since it may have changed after it was gathered. A cell with
        // a block is hit in any case; one without needs a chip that is not already breaking.
        if (!target || (!target->block && (!target->Chip() || target->Chip()->destroying))) {
            continue;
        }
        target->HitAndScore(hitContext);
        if (destroyingChipEffect) {
            if (const Ref<IEffect> burst = Content::Emit<IEffect>(destroyingChipEffect)) {
                burst->GetTransform()->SetPosition(target->GetTransform()->Position());
                burst->Play(true);
            }
        }
        // With copies a pause follows each hit, so 20 targets take about 3 s; without them all are
        // hit in one go.
        if (bombReference) {
            co_yield Velder::WaitSeconds{0.15f};
        }
    }
}
