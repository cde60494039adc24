/*
 * Finds a screen's animations by name to play, reset or stop them. Those calls go through
 * GetAnimation, which switches on the screen's animations before it looks for the name, so even a
 * failed lookup can change the scene. A null entity, or a screen without the "Animations" child,
 * counts as having no animations.
 */
#include "framework/ui/animation/utilities/gui_animation_utility.h"

#include "framework/ui/animation/animation.h"
#include "framework/ui/animation/utilities/velder_entity_utility.h"

namespace Tessaro::GUIAnimation::GUIAnimationUtility {

using namespace Velder;

namespace {

Ref<Transform> AnimationsOf(const Ref<VelderEntity>& obj) {
    return obj ? obj->GetTransform()->Find(kBaseAnimationsName) : nullptr;
}

// Gathers them at any depth and from inactive entities too, which SetActiveAllAnimations needs to
// switch those back on. GetAnimation is stricter and accepts only direct children.
std::vector<Ref<Animation>> AllAnimations(const Ref<VelderEntity>& obj) {
    const Ref<Transform> animations = AnimationsOf(obj);
    return animations ? animations->GetComponentsInChildren<Animation>(true) : std::vector<Ref<Animation>>{};
}

} // namespace

Ref<Animation> GetAnimation(const Ref<VelderEntity>& obj, const std::string& animationName) {
    SetActiveAllAnimations(obj, true);
    const Ref<Transform> animations = AnimationsOf(obj);
    const Ref<Transform> found = animations ? animations->Find(animationName) : nullptr;
    // Only a child of "Animations": a path would reach further down.
    if (!found || found->Parent() != animations) {
        return nullptr;
    }
    return found->GetComponent<Animation>();
}

bool Play(const Ref<VelderEntity>& obj, const std::string& animationName, const Callback<>& onEndCallback) {
    const Ref<Animation> animation = GetAnimation(obj, animationName);
    if (!animation) {
        TriggerCallback(onEndCallback);
        return false;
    }
    animation->Play();
    // Assigned even when empty, so that a callback left by an earlier Play does not stay in place.
    animation->OnEndCallback = onEndCallback;
    return true;
}

void Reset(const Ref<VelderEntity>& obj, const std::string& animationName) {
    if (const Ref<Animation> animation = GetAnimation(obj, animationName)) {
        animation->RevertToOriginal(true);
    }
}

// A missing animation passes through Reset without effect; Play then runs the callback and returns
// false.
bool ResetAndPlay(const Ref<VelderEntity>& obj, const std::string& animationName, const Callback<>& onEndCallback) {
    Reset(obj, animationName);
    return Play(obj, animationName, onEndCallback);
}

void Stop(const Ref<VelderEntity>& obj, const std::string& animationName) {
    if (const Ref<Animation> animation = GetAnimation(obj, animationName)) {
        animation->Stop();
    }
}

void StopAllAnimations(const Ref<VelderEntity>& obj) {
    // Inactive animations are switched on before they are stopped, and nothing here switches them
    // off again.
    SetActiveAllAnimations(obj, true);
    for (const Ref<Animation>& animation : AllAnimations(obj)) {
        animation->Stop();
    }
}

void SetActiveAllAnimations(const Ref<VelderEntity>& obj, bool isActive) {
    for (const Ref<Animation>& animation : AllAnimations(obj)) {
        const Ref<VelderEntity> entity = animation->Entity();
        // Looks at the entity's own flag, so an animation under an inactive parent can pass as
        // active here.
        if (entity->IsActiveSelf() != isActive) {
            entity->SetActive(isActive);
        }
    }
}

void TriggerCallback(const Callback<>& callback) {
    if (callback) {
        callback();
    }
}

void SetLayerRecursively(const Ref<VelderEntity>& obj, int layer) {
    VelderEntityUtility::SetLayerRecursively(obj, layer);
}

} // namespace Tessaro::GUIAnimation::GUIAnimationUtility
