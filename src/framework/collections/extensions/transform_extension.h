#pragma once

#include "framework/collections/extensions/velder_entity_extension.h"

/// Turning about the vertical, setting single coordinates, and searching below a transform. Angles are in degrees;
/// searches begin with the transform itself and reach inactive entities.
namespace Tessaro::Base::TransformExtension {

using TransformRef = Velder::Ref<Velder::Transform>;

inline constexpr float kRadianToAngle = 57.2957763671875f;

/// From -180 to 180; positive to the transform's right.
float GetYAngleToDir(const TransformRef& transform, Velder::Vector3 dir);
float GetYAngleToPoint(const TransformRef& transform, Velder::Vector3 point);
void RotateY(const TransformRef& transform, float deltaAngle);
/// `stepSize` is the fraction of the remaining angle to turn by.
void RotateYToDir(const TransformRef& transform, Velder::Vector3 dir, float stepSize = 1);
void RotateYToPoint(const TransformRef& transform, Velder::Vector3 point, float stepSize = 1);

void ResetLocalTransform(const TransformRef& transform);
void SetPositionX(const TransformRef& transform, float value);
void SetPositionY(const TransformRef& transform, float value);
void SetPositionZ(const TransformRef& transform, float value);
void SetLocalPositionX(const TransformRef& transform, float value);
void SetLocalPositionY(const TransformRef& transform, float value);
void SetLocalPositionZ(const TransformRef& transform, float value);
void SetLocalScaleX(const TransformRef& transform, float value);
void SetLocalScaleY(const TransformRef& transform, float value);
void SetLocalScaleZ(const TransformRef& transform, float value);
void SetRotationX(const TransformRef& transform, float value);
void SetRotationY(const TransformRef& transform, float value);
void SetRotationZ(const TransformRef& transform, float value);
void SetLocalRotationX(const TransformRef& transform, float value);
void SetLocalRotationY(const TransformRef& transform, float value);
void SetLocalRotationZ(const TransformRef& transform, float value);

TransformRef GetChildRecursive(const TransformRef& trans, std::string_view name);
TransformRef FindChildRecursive(const TransformRef& parent, std::string_view name);
/// Leaves `res` alone when there is no such child.
bool FindPosition(const TransformRef& viewTransform, std::string_view name, Velder::Vector3& res);

template <class T>
Velder::Ref<T> SafeGetComponentInChildren(const TransformRef& parent) {
    return parent->GetComponentInChildren<T>(true);
}

/// At most one for each entity.
template <class T>
std::vector<Velder::Ref<T>> SafeGetComponentsInChildren(const TransformRef& parent) {
    std::vector<Velder::Ref<T>> found;
    VelderEntityExtension::GetObjectsOfTypeRecursiveDown(parent->Entity(), found);
    return found;
}

/// Whether it belongs to a template rather than to a loaded scene.
bool IsPrefab(const TransformRef& transform);

} // namespace Tessaro::Base::TransformExtension
