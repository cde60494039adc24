#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/component.h"

namespace Velder {
class RectTransform;
}

namespace Tessaro::GUIAnimation {

/// Marks a member that editing tools show; it changes nothing at run time.
struct ShowInEditorAttribute {};

/// Operations on entities and their components for the animations, and for whoever needs them.
namespace VelderEntityUtility {

void SetLayerRecursively(const Velder::Ref<Velder::VelderEntity>& obj, int layer);
/// The sum of the local positions up to the top, leaving rotations and scales aside.
Velder::Vector3 GetAccumulatedLocalPosition(const Velder::Ref<Velder::Transform>& trans);
/// Adds to the target a fresh component of each kind that the source has, in order.
Velder::Ref<Velder::VelderEntity> CopyVelderEntity(const Velder::Ref<Velder::VelderEntity>& target,
                                                   const Velder::Ref<Velder::VelderEntity>& source);
/// Copies the described members that the component's own class declares, not those of its bases. None when the two
/// are of different classes.
Velder::Ref<Velder::Component> GetCopyOf(const Velder::Ref<Velder::Component>& dest,
                                         const Velder::Ref<Velder::Component>& src);
/// A new component of that class, put at `offsetStartPos + positionFromOffset` among the entity's components. The
/// components from `offsetStartPos` on are made anew behind it, with their own members copied.
Velder::Ref<Velder::Component> AddComponent(const Velder::Ref<Velder::VelderEntity>& obj, const Velder::Type& type,
                                            int offsetStartPos, int positionFromOffset);

template <class T>
Velder::Ref<T> GetCopyOf(const Velder::Ref<T>& dest, const Velder::Ref<T>& src) {
    return GetCopyOf(Velder::Ref<Velder::Component>(dest), Velder::Ref<Velder::Component>(src)).template As<T>();
}

template <class T>
Velder::Ref<T> AddComponent(const Velder::Ref<Velder::VelderEntity>& obj, int offsetStartPos, int positionFromOffset) {
    return AddComponent(obj, Velder::TypeOf<T>(), offsetStartPos, positionFromOffset).template As<T>();
}

} // namespace VelderEntityUtility

/// Rect transforms for the pivots and roots that animations make.
namespace AnimationTransformUtility {

Velder::Ref<Velder::RectTransform> CreateRectTransform(const std::string& name);
/// Adds one when the entity has none.
Velder::Ref<Velder::RectTransform> GetAddRectTransform(const Velder::Ref<Velder::VelderEntity>& obj);
Velder::Ref<Velder::RectTransform> GetAddRectTransform(const Velder::Ref<Velder::Transform>& trans);

} // namespace AnimationTransformUtility

namespace AnimationMathUtility {

inline float kEpsilon = 0.0001f;

double Abs(double val);
Velder::Vector3 Lerp(Velder::Vector3 from, Velder::Vector3 to, float t);
float Lerp(float from, float to, float t);
/// Where `t` lies between `from` and `to`, as a fraction from 0 to 1.
float SmoothStep(float from, float to, float t);
/// Only for exactly zero.
bool IsZero(float value);
bool IsEquals(float a, float b);

} // namespace AnimationMathUtility

} // namespace Tessaro::GUIAnimation
