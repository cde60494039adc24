/*
 * Moves a chip towards the centre of its cell and runs its idle, landing, swap and hint visuals.
 * ChipPhysics, started in Initialize, asks the cell each frame whether the chip should move on.
 * Any offset is then worked off by GravityStep, or by ImpulseStep while an impulse from an
 * explosion remains. Land closes a fall and resets the speed for the next one. Hints run in a
 * routine of their own, which StopFlashing ends together with its event subscriptions.
 */
#include "game/match3/chips/i_chip.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/content_kind.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Compared with a squared length, so it stands for a distance of 0.00001.
constexpr float zeroTolerance = 1e-10f;

bool IsZero(Velder::Vector3 v) {
    return v.SqrMagnitude() < zeroTolerance;
}

/// The board scene's values, or the ones that a project starts with when there is no board scene.
struct Tuning {
    float chip_start_velosity = 4;
    float chip_acceleration = 20;
    float chip_max_velocity = 17;
    float explosion_multiplier = 1;
    float slot_offset = Project::defaultSlotOffset;
};

Tuning CurrentTuning() {
    if (const Velder::Ref<Project> project = Project::main) {
        // The values are listed in the order of Tuning's fields; a field that is moved there must
        // be moved here too.
        return {project->chip_start_velosity, project->chip_acceleration, project->chip_max_velocity,
                project->explosion_multiplier, project->slot_offset};
    }
    return {};
}

bool SessionIsPlaying() {
    return SessionInfo::current && SessionInfo::current->isPlaying;
}

} // namespace

void IChip::Describe(Velder::TypeBuilder<IChip>& type) {
    type.Field("glowSprite", &IChip::glowSprite);
    type.Field("normalSprite", &IChip::normalSprite);
    type.Field("normalSpriteList", &IChip::normalSpriteList);
}
VELDER_REGISTER(IChip);

void IChip::Initialize() {
    ISlotContent::Initialize();
    StartRoutine(ChipPhysics());
    StartRoutine(IdleCoroutine());
    // A chip made outside a level, for a screen or a test, keeps the default pause.
    if (SessionInfo::current) {
        _delayBetweenHints = SessionInfo::current->SwapRule()->delay_between_hints;
    }
    // SetOrderInLayer walks only the list, so a lone sprite has to be in it.
    if (normalSpriteList.empty() && normalSprite) {
        normalSpriteList.push_back(normalSprite);
    }
    // The order that the piece is drawn with on the board is the one that a swap or a hint puts it back to, so that
    // afterwards it lies among its neighbours as before.
    if (!normalSpriteList.empty() && normalSpriteList.front()) {
        _orderInLayerDefault = normalSpriteList.front()->sortingOrder;
    }
}

void IChip::OnKill() {
    // The subscriptions hold this chip, so they must go before it does, even if a hint is still
    // running.
    StopListening();
    ISlotContent::OnKill();
}

bool IChip::IsDisplaced() const {
    return !IsZero(GetTransform()->LocalPosition()) || !IsZero(impuls);
}

// The outer loop watches a chip at rest; the inner one runs from the first displacement until
// offset and impulse are both zero. A destroyable chip that is being destroyed is no longer moved
// by either step.
Velder::Routine IChip::ChipPhysics() {
    const bool isDestroyable = Destroyable() != nullptr;
    co_yield Velder::NextFrame{};
    while (true) {
        if (!SessionIsPlaying() || (isDestroyable && destroying)) {
            co_yield Velder::NextFrame{};
            continue;
        }
        if (!slot) {
            if (!(isDestroyable && destroying)) {
                Kill();
            }
            co_return;
        }
        // A hand-over to another cell leaves the chip where it was drawn, so it shows up as an
        // offset from the new centre, which IsDisplaced then sees.
        slot->GravityReaction();
        if (!IsDisplaced()) {
            co_yield Velder::NextFrame{};
            continue;
        }
        falling = true;
        while (true) {
            if (isDestroyable && destroying) {
                co_yield Velder::NextFrame{};
                break;
            }
            if (IsZero(impuls)) {
                if (const std::optional<float> approach = GravityStep()) {
                    // The cell has already refused to pass the chip on, so it is not asked again.
                    // MoveTowards does not overshoot, so the offset ends at exactly zero and the
                    // loop can finish.
                    while (!IsZero(GetTransform()->LocalPosition())) {
                        const Velder::Vector3 offset = GetTransform()->LocalPosition();
                        GetTransform()->SetLocalPosition(Velder::Vector3::MoveTowards(
                            offset, Velder::Vector3::Zero, *approach * Velder::Time::DeltaTime()));
                        co_yield Velder::NextFrame{};
                    }
                    Land();
                }
            } else {
                ImpulseStep();
            }
            co_yield Velder::NextFrame{};
            // If the chip is still displaced, the flag is raised again before the next yield, so
            // other routines do not see a gap in the fall.
            falling = false;
            if (!IsDisplaced()) {
                co_yield Velder::NextFrame{};
                break;
            }
            falling = true;
        }
    }
}

std::optional<float> IChip::GravityStep() {
    const Tuning tuning = CurrentTuning();
    const float dt = Velder::Time::DeltaTime();
    // Land leaves the speed at zero, which marks a new fall. With the default values it starts at
    // 4, gains 20 a second and reaches the limit of 17 after 0.65 seconds.
    if (velocity == 0) {
        velocity = tuning.chip_start_velosity;
    }
    velocity = std::min(velocity + tuning.chip_acceleration * dt, tuning.chip_max_velocity);

    const Velder::Ref<Velder::Transform>& transform = GetTransform();
    Velder::Vector3 offset = transform->LocalPosition();
    offset.z = 0;
    transform->SetLocalPosition(offset);

    // The cell is asked between sub-steps, so that a fast chip cannot pass a free cell by.
    const float perStep = dt > 0 ? std::min(1.f, 1 / (dt * 40)) : 1.f;
    // A chip that stops settles at the speed of a whole sub-step. What is left of the budget after the whole ones can
    // be no more than a rounding error, at which the chip would creep towards the centre for ever, and the board,
    // which waits for every chip to rest, would never go on.
    const float settling = std::min(velocity * perStep, 20.f);
    float budget = velocity;
    while (budget > 0) {
        const float v = std::min(settling, budget);
        budget -= v;
        offset = transform->LocalPosition();
        // A fast chip moves further in one step than the width of the centre region: from just before it to just
        // past it, and back, for ever. One that would reach the centre within this step asks the cell as well.
        const float reach = v * dt;
        const float squared = offset.SqrMagnitude();
        // At a sub-step speed of 8.5 and a frame of 0.05 seconds, an offset of 0.4 has a square of
        // 0.16. That misses the first test, but lies within the reach of 0.425, whose square is
        // about 0.18, so the cell is asked.
        if (slot && (squared < dt || squared <= reach * reach) && !slot->GravityReaction()) {
            return settling;
        }
        // Read again because the cell may just have handed the chip over, which changes the
        // offset.
        offset = transform->LocalPosition();
        Velder::Vector3 direction = -offset;
        // An axis more than 0.1 off counts as a full unit, so a chip that is off on both axes
        // moves at 45 degrees: an offset of (0.7, 1.4) gives the direction (-1, -1). Closer in,
        // the true remainder is used, which lets that axis fade out smoothly.
        if (std::abs(offset.x) > 0.1f) {
            direction.x = offset.x < 0 ? 1.f : -1.f;
        }
        if (std::abs(offset.y) > 0.1f) {
            direction.y = offset.y < 0 ? 1.f : -1.f;
        }
        direction = direction.Normalized() * v;
        transform->SetLocalPosition(offset + direction * dt);
    }
    // The fall goes on, and the velocity is kept for the next frame.
    return std::nullopt;
}

// A damped spring: the impulse moves the chip, while its offset pulls both the position and the
// impulse back to the centre.
void IChip::ImpulseStep() {
    const Tuning tuning = CurrentTuning();
    const float dt = Velder::Time::DeltaTime();
    const Velder::Ref<Velder::Transform>& transform = GetTransform();
    // Near the centre the cell may still pass the chip on, so a shaken chip can fall as well.
    if (slot && transform->LocalPosition().SqrMagnitude() < tuning.slot_offset * 0.5f) {
        slot->GravityReaction();
    }
    if (impuls.SqrMagnitude() > maxImpuls * maxImpuls) {
        impuls = impuls.Normalized() * maxImpuls;
    }
    transform->SetPosition(transform->Position() + impuls * dt);
    transform->SetPosition(transform->Position() - transform->LocalPosition() * dt);
    impuls -= impuls * dt;
    impuls -= transform->LocalPosition() * (90 * dt);
    // The factor stops at zero, because a frame longer than 1/6 second would otherwise turn the
    // impulse round.
    impuls *= std::max(0.f, 1 - 6 * dt);
    // Only the impulse is cleared. The small offset that is left keeps the chip displaced, and
    // GravityStep closes it.
    if (transform->LocalPosition().SqrMagnitude() < dt && impuls.SqrMagnitude() < minImpuls * minImpuls) {
        impuls = Velder::Vector3::Zero;
    }
}

void IChip::Land() {
    falling = false;
    velocity = 0;
    // Clearing the flag here means the renderers are searched and unclipped once, at the first
    // landing.
    if (std::exchange(hiddenBeyondEntry, false)) {
        for (const Velder::Ref<Velder::Renderer>& renderer : GetComponentsInChildren<Velder::Renderer>(true)) {
            renderer->worldClip.reset();
        }
    }
    if (!toLand) {
        return;
    }
    // Cleared before the swap check, so a chip that arrives during a swap uses up its landing
    // without clip, sound or event.
    toLand = false;
    if (slot && slot->swapping) {
        return;
    }
    OnLand();
    // The marker is a separate base that only some chips have, hence the cast at run time.
    if (auto* shuffled = dynamic_cast<IShuffled*>(this); shuffled && shuffled->hasShuffled) {
        ResetOrderInLayer();
        shuffled->hasShuffled = false;
    }
}

void IChip::OnLand() {
    if (!slot || !slot->block) {
        PlayClip("Landing");
        if (IsActiveContent()) {
            PlaySound("Landing");
        }
        // The routine waits for the landing clip to end before it plays the idle one.
        StartRoutine(IdleCoroutine());
    }
    // Raised for a blocked cell too, where the clip and sound are left out.
    Project::onChipLand.Raise(slot);
}

Velder::Routine IChip::IdleCoroutine() {
    // Without an animator only the fall is waited for.
    while ((animator && (animator->IsPlaying("Landing") || animator->IsPlaying("Awake"))) || falling) {
        co_yield Velder::NextFrame{};
    }
    if (!destroying) {
        PlayClip("Idle");
    }
}

void IChip::Explode(Velder::Vector3 center, float radius, float force) {
    const float multiplier = CurrentTuning().explosion_multiplier;
    const auto pushed = ILiveContent::GetAll<IChip>([](const Velder::Ref<IChip>& chip) {
        return chip->IsActiveContent() && !ContentKind::Is(chip.Get(), ContentKind::ground);
    });
    for (const Velder::Ref<IChip>& chip : pushed) {
        if (!chip->slot || chip->slot->block) {
            continue;
        }
        const Velder::Vector3 away = chip->GetTransform()->Position() - center;
        const float distance = away.Magnitude();
        if (distance > radius) {
            continue;
        }
        const float falloff = (radius - distance) / radius;
        // The offset is not normalized, so the push is zero at the centre, strongest at a third of
        // the radius and zero again at the rim. With radius 2, distance 1, force 10 and multiplier
        // 1, the falloff is 0.5 and the push 2.5.
        Velder::Vector3 push = away * (multiplier * force) * (falloff * falloff);
        push.z = 0;
        chip->AddImpuls(push);
    }
}

void IChip::ParentRemove() {
    if (slot) {
        slot->SetChip(nullptr);
    }
}

void IChip::Swap(SwapType swap, Side side) {
    // Indexed by SwapType, so the names must keep the order of its values.
    static constexpr const char* clipNames[] = {"SwapOkFront", "SwapOkBack", "SwapFailFront", "SwapFailBack"};
    PlayClip(clipNames[static_cast<int>(swap)]);
    if (side == Side::Null || !swappingEffect) {
        return;
    }
    if (const Velder::Ref<IEffect> effect = CreateDestroyingEffect(swappingEffect)) {
        effect->GetTransform()->SetLocalEulerAngles(GetSideRotation(side));
        effect->Play(true);
    }
}

void IChip::ShowHint(Side side) {
    const char* clip = nullptr;
    switch (side) {
    case Side::Null:
        clip = "Flashing";
        break;
    case Side::Right:
        clip = "HintRight";
        break;
    case Side::Top:
        clip = "HintTop";
        break;
    case Side::Left:
        clip = "HintLeft";
        break;
    case Side::Bottom:
        clip = "HintBottom";
        break;
    default:
        return;
    }
    // Lifts the hinted piece over its neighbours while it moves; StopFlashing puts it back.
    SetOrderInLayer(true, 2);
    PlayClip(clip);
}

void IChip::Flashing(Side side) {
    _hintSide = side;
    // Ends an earlier hint first, so that neither its routine nor its subscriptions run twice. The
    // side set above is not touched by this.
    StopFlashing();
    _flashingCoroutine = StartRoutine(RepeatHint(side));
    PlaySound("Flashing");
    Project::onSwapStart.Add(this, &IChip::StopFlashing);
    Project::onSwapSuccess.Add(this, &IChip::StopFlashing);
    Project::onDisableInput.Add(this, &IChip::StopFlashing);
    Project::onBoosterActive.Add(this, &IChip::BoosterActive);
}

Velder::Routine IChip::RepeatHint(Side side) {
    while (true) {
        ShowHint(side);
        co_yield Velder::WaitSeconds{_delayBetweenHints};
    }
}

void IChip::StopFlashing() {
    if (_flashingCoroutine) {
        _flashingCoroutine.Stop();
        _flashingCoroutine = nullptr;
    }
    PlayClip("Idle");
    ResetOrderInLayer();
    ShowGlow(false);
    StopListening();
}

// Must match the list of subscriptions in Flashing. It also runs for chips that never showed a
// hint.
void IChip::StopListening() {
    Project::onSwapStart.Remove(this, &IChip::StopFlashing);
    Project::onSwapSuccess.Remove(this, &IChip::StopFlashing);
    Project::onDisableInput.Remove(this, &IChip::StopFlashing);
    Project::onBoosterActive.Remove(this, &IChip::BoosterActive);
}

void IChip::BoosterActive(bool active) {
    // Switching a booster off leaves the hint running.
    if (active) {
        StopFlashing();
    }
}

void IChip::FlashingBeforDestroying() {
    StartRoutine(RainbowFlash());
}

Velder::Routine IChip::RainbowFlash() {
    PlayClip("RainbowEffect");
    ShowGlow(true);
    co_yield Velder::WaitSeconds{1};
    ShowGlow(false);
    PlayClip("Idle");
}

void IChip::SetOrderInLayer(bool increase, int steps) {
    // Counted from the stored default and not from the current order, so repeated calls do not add
    // up. With a default of 1, raising by 2 gives 3 for the sprites and 4 for the glow.
    const int order = _orderInLayerDefault + (increase ? steps : -steps);
    for (const Velder::Ref<Velder::SpriteRenderer>& sprite : normalSpriteList) {
        if (sprite) {
            sprite->sortingOrder = order;
        }
    }
    if (glowSprite) {
        glowSprite->sortingOrder = order + 1;
    }
}

void IChip::ShowGlow(bool active) {
    if (glowSprite) {
        glowSprite->Entity()->SetActive(active);
    }
}
