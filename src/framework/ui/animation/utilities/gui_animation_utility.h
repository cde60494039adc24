#pragma once

#include "engine/core/delegate.h"
#include "engine/scene/velder_entity.h"

namespace Tessaro::GUIAnimation {
class Animation;
}

/// Reaches the animations of a screen, each of which is a child of the screen's child "Animations".
namespace Tessaro::GUIAnimation::GUIAnimationUtility {

inline constexpr const char* kBaseAnimationsName = "Animations";

/// Activates all the screen's animations first. None when there is none of that name.
Velder::Ref<Animation> GetAnimation(const Velder::Ref<Velder::VelderEntity>& obj, const std::string& animationName);
/// Says whether there is such an animation. Without one the callback runs at once, so that nobody is left waiting.
bool Play(const Velder::Ref<Velder::VelderEntity>& obj, const std::string& animationName,
          const Velder::Callback<>& onEndCallback = {});
bool ResetAndPlay(const Velder::Ref<Velder::VelderEntity>& obj, const std::string& animationName,
                  const Velder::Callback<>& onEndCallback = {});
void Reset(const Velder::Ref<Velder::VelderEntity>& obj, const std::string& animationName);
void Stop(const Velder::Ref<Velder::VelderEntity>& obj, const std::string& animationName);
void StopAllAnimations(const Velder::Ref<Velder::VelderEntity>& obj);
void SetActiveAllAnimations(const Velder::Ref<Velder::VelderEntity>& obj, bool isActive);
void SetLayerRecursively(const Velder::Ref<Velder::VelderEntity>& obj, int layer);
void TriggerCallback(const Velder::Callback<>& callback);

/// Looks into inactive entities too.
template <class T>
Velder::Ref<T> GetComponentRecursiveDown(const Velder::Ref<Velder::VelderEntity>& obj) {
    return obj ? obj->GetComponentInChildren<T>(true) : nullptr;
}

} // namespace Tessaro::GUIAnimation::GUIAnimationUtility
