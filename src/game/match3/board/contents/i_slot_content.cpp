/*
 * Runs the life of whatever stands on a cell, from setup through hits to removal. `Hit` turns away
 * blows that must not count, peels a layer while one is to spare, and otherwise starts
 * `RunDestruction`. That routine spans several frames: it locks gravity while the kind's own
 * animation runs, then detaches the piece, raises the project's events and kills it. Kinds join in
 * through virtual hooks and through capability interfaces found by casting, and `destroying` keeps
 * a second destruction from starting.
 */
#include "game/match3/board/contents/i_slot_content.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/effects/sprites/set_sprite_color.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"

#include <algorithm>

using Velder::Ref;

void ISlotContent::Describe(Velder::TypeBuilder<ISlotContent>& type) {
    type.Field("shortName", &ISlotContent::shortName);
    type.Field("destroyingEffect", &ISlotContent::destroyingEffect);
    type.Field("swappingEffect", &ISlotContent::swappingEffect);
}
VELDER_REGISTER(ISlotContent);

void ISlotContent::Repaint(const Ref<ISlotContent>& coloredObject, ItemColor color) {
    IColored* colored = coloredObject ? coloredObject->Colored() : nullptr;
    if (!colored) {
        return;
    }
    colored->color = color;
    SetSpriteColor::PaintAll(*coloredObject->Entity(), color);
}

Velder::Vector3 ISlotContent::GetSideRotation(Side side) {
    switch (side) {
    case Side::Right:
        // The angles run counterclockwise from up, so right is 270 and left is 90.
        return {0, 0, 270};
    case Side::Left:
        return {0, 0, 90};
    case Side::Bottom:
        return {0, 0, 180};
    default:
        return {};
    }
}

Velder::Vector3 ISlotContent::GetSideRotation(const Ref<Slot>& cell) {
    // Only the first falling direction counts, and a cell without one is treated as falling to the
    // top. The side is then mirrored, since the result has to face against the fall.
    const Side first = cell->falling.empty() ? Side::Top : cell->falling.begin()->first;
    return GetSideRotation(Ondrel::GameCore::Utils::MirrorSide(first));
}

void ISlotContent::Initialize() {
    ILiveContent::Initialize();
    animator = GetComponent<ContentAnimator>();
    sound = GetComponent<ContentSound>();
    PlayClip("Awake");
    PlaySound("Awake");
}

void ISlotContent::OnKill() {
    // A destruction cut short by the end of a level must not freeze gravity in the next one.
    const Ref<ILiveContent> self = this;
    std::erase(gravityLockers, self);
    std::erase(rainbowLockers, self);
    ILiveContent::OnKill();
}

std::vector<std::string> ISlotContent::GetAnimationNames() const {
    // Each sound name is also a clip name; "Pressed" is a clip without a sound.
    std::vector<std::string> names = GetSoundNames();
    if (const auto* colored = dynamic_cast<const IColored*>(this);
        colored && ItemColorUtils::IsColored(colored->color)) {
        names.push_back("Pressed");
    }
    return names;
}

std::vector<std::string> ISlotContent::GetSoundNames() const {
    // The list follows from the capabilities: `Dirt`, which is layered and destroyable but neither
    // chip nor coloured, gets Awake, Flashing, Destroying and LayerDown.
    std::vector<std::string> names{"Awake"};
    if (dynamic_cast<const IChip*>(this)) {
        names.push_back("Landing");
    }
    names.push_back("Flashing");
    if (dynamic_cast<const IDestroyable*>(this)) {
        names.push_back("Destroying");
        if (dynamic_cast<const ILayered*>(this)) {
            names.push_back("LayerDown");
        }
    }
    if (const auto* colored = dynamic_cast<const IColored*>(this);
        colored && ItemColorUtils::IsColored(colored->color)) {
        names.push_back("Unpress");
        names.push_back("Press");
    }
    return names;
}

void ISlotContent::Setup(const Ref<Slot>& cell) {
    const Ref<Velder::Transform>& transform = GetTransform();
    transform->SetParent(cell->GetTransform(), false);
    transform->SetLocalPosition(Velder::Vector3::Zero);
    transform->SetLocalScale(Velder::Vector3::One);
    // Set before the cell is told, so code that runs inside `AttachContent` can already read it.
    slot = cell;
    cell->AttachContent(this);
}

int ISlotContent::Hit(const Ref<HitContext>& hit) {
    if (!IsActiveContent()) {
        return 0;
    }
    if (const Ref<GameCamera> camera = GameCamera::main; camera && camera->IsMoving) {
        return 0;
    }
    // A content born in this matching step cannot be hit by it.
    if (SessionInfo::current && SessionInfo::current->rule && birthDate >= SessionInfo::current->rule->matchDate) {
        // A piece with `birthDate` 5 is spared while `matchDate` is 5 and can be hit once it is 6.
        return 0;
    }
    IDestroyable* canBreak = Destroyable();
    // Further blows during the destruction would otherwise lower the layer again and pay the
    // reward twice.
    if (canBreak && destroying) {
        return 0;
    }
    context = hit;
    if (ILayered* layers = Layered()) {
        // From layer 2 the count drops to 1 and the layer reward is paid. From layer 1 it drops to
        // 0 and falls through to the destruction, which pays `DestroyReward` instead.
        --layers->layer;
        if (layers->layer > 0) {
            layers->OnChangeLayer(layers->layer);
            Project::onChangeLayer.Raise(this);
            return layers->DestroyLayerReward();
        }
    }
    if (!canBreak) {
        return 0;
    }
    StartRoutine(RunDestruction(hit));
    // The reward is returned at once and does not wait for the routine to finish.
    return canBreak->DestroyReward();
}

void ISlotContent::Hide() {
    destroying = true;
    for (const Ref<Velder::VelderBehaviour>& behaviour : GetComponents<Velder::VelderBehaviour>()) {
        // Halts a destruction that is under way, so it cannot go on to raise its events. Its own
        // release of the gravity lock is then skipped, and `OnKill` takes over that task.
        behaviour->StopAllRoutines();
    }
    Kill();
}

void ISlotContent::OnPress() {
    PlayClip("Press");
    PlaySound("Press");
}

void ISlotContent::OnUnpress() {
    PlayClip("Unpress");
    PlaySound("Unpress");
}

Ref<IEffect> ISlotContent::CreateDestroyingEffect(const Ref<IEffect>& effect) {
    if (!effect) {
        return nullptr;
    }
    const Ref<IEffect> copy = Content::Emit<IEffect>(effect);
    if (copy) {
        copy->GetTransform()->SetPosition(GetTransform()->Position());
    }
    return copy;
}

bool ISlotContent::IsActiveContent() const {
    return slot && slot->isActiveSlot;
}

void ISlotContent::PlayClip(const std::string& name) const {
    if (animator) {
        animator->Play(name);
    }
}

void ISlotContent::PlaySound(const std::string& name) const {
    if (sound) {
        sound->Play(name);
    }
}

Velder::Routine ISlotContent::RunDestruction(Ref<HitContext> hit) {
    IDestroyable* canBreak = Destroyable();
    if (!canBreak || destroying) {
        co_return;
    }
    if (slot && slot->isPressed) {
        slot->OnUnpress();
    }
    // Set ahead of the delay, so that `Hit` ignores blows that arrive while the piece is still
    // waiting.
    destroying = true;
    // The delay is read as the hit arrives; its creator may change it for later hits.
    if (hit && hit->delay > 0) {
        co_yield Velder::WaitSeconds{hit->delay};
        if (slot) {
            slot->ShowGlow();
        }
    }
    OnStartDestroying();
    co_yield Velder::NextFrame{};

    const Ref<ISlotContent> self = this;
    // A listener that fails is logged and the piece still goes: left marked as destroying, it would hold its cell,
    // and the board would wait for it for ever. The listeners after the failing one miss it, as with any event.
    Velder::Debug::Guard([&] { Project::onSlotContentPrepareToDestroy.Raise(self); });
    // From here until the matching erase below, gravity is held, so nothing falls while the piece
    // plays its effect and animation.
    gravityLockers.push_back(self);
    PlayDestroyingEffect();
    co_yield Velder::WaitEndOfFrame{};

    // Waits until the kind's own routine has finished; its length decides how long the piece stays
    // on its cell.
    co_yield canBreak->Destroying();

    std::erase(gravityLockers, Ref<ILiveContent>(self));
    OnEndDestroying();
    if (slot) {
        slot->DetachContent(self);
    }
    // Raised after the piece has left its cell but before `Kill`, so listeners find it detached
    // and can still read its fields.
    Project::onSlotContentDestroyed.Raise(self);
    Project::onSomeContentDestroyed.Raise();
    Kill();
}

void ISlotContent::PlayDestroyingEffect() {
    if (!destroyingEffect) {
        return;
    }
    const Ref<IEffect> effect = CreateDestroyingEffect(destroyingEffect);
    if (!effect) {
        return;
    }
    if (const IColored* colored = Colored()) {
        // The copy gets its colour before the hook and before it plays, so it does not start in
        // the template's colour.
        effect->Repaint(colored->color);
    }
    OnCreateDestroyingEffect(effect);
    effect->Play(true);
}
