/*
 * Turns transforms about their vertical axis, changes single coordinates and finds children by
 * name. The turning functions first measure the signed angle to a direction or point, then rotate
 * by a fraction of it. The coordinate setters read the whole vector, replace one component through
 * `With` and write the vector back, leaving the other two as they were read. The searches hand
 * over to the entity search and translate its result back to a transform.
 */
#include "framework/collections/extensions/transform_extension.h"

#include <cmath>

using namespace Velder;

namespace Tessaro::Base::TransformExtension {

namespace {

// The values 0, 1 and 2 serve as indices into a vector, so the order matters.
enum Axis { X, Y, Z };

// Works on its own copy, which is why the setters have to write the result back.
Vector3 With(Vector3 vector, Axis axis, float value) {
    vector[axis] = value;
    return vector;
}

} // namespace

float GetYAngleToDir(const TransformRef& transform, Vector3 dir) {
    const Vector3 direction = dir.Normalized();
    // How far the direction points to the transform's right and ahead of it; any part along the
    // transform's own up axis drops out of both.
    const float right = Vector3::Dot(direction, transform->Right().Normalized());
    const float ahead = Vector3::Dot(direction, transform->Forward().Normalized());
    // Taking right before ahead makes straight ahead 0 and growing to the right: right 1 and ahead
    // 0 give 90 degrees, equal parts give 45, and right -1 gives -90. Unlike a plain arctangent,
    // it also tells front from back.
    return std::atan2(right, ahead) * kRadianToAngle;
}

float GetYAngleToPoint(const TransformRef& transform, Vector3 point) {
    // The point is in world space, like the position subtracted from it.
    return GetYAngleToDir(transform, point - transform->Position());
}

void RotateY(const TransformRef& transform, float deltaAngle) {
    transform->Rotate({0, deltaAngle, 0});
}

void RotateYToDir(const TransformRef& transform, Vector3 dir, float stepSize) {
    // The angle is measured afresh on each call, so repeated calls with a fraction slow down
    // towards the target. With 90 degrees to go and a step of 0.25, the first call turns by 22.5
    // and the next by about 16.9 of the remaining 67.5. A step of 1 turns the whole way at once.
    RotateY(transform, GetYAngleToDir(transform, dir) * stepSize);
}

void RotateYToPoint(const TransformRef& transform, Vector3 point, float stepSize) {
    RotateY(transform, GetYAngleToPoint(transform, point) * stepSize);
}

void ResetLocalTransform(const TransformRef& transform) {
    // These values are relative to the parent, so the transform ends up at its parent's position,
    // not at the world's origin.
    transform->SetLocalPosition(Vector3::Zero);
    transform->SetLocalRotation({});
    transform->SetLocalScale(Vector3::One);
}

void SetPositionX(const TransformRef& transform, float value) {
    transform->SetPosition(With(transform->Position(), X, value));
}

void SetPositionY(const TransformRef& transform, float value) {
    transform->SetPosition(With(transform->Position(), Y, value));
}

void SetPositionZ(const TransformRef& transform, float value) {
    transform->SetPosition(With(transform->Position(), Z, value));
}

// From here on the setters work relative to the parent, while the three above work in world space.
void SetLocalPositionX(const TransformRef& transform, float value) {
    transform->SetLocalPosition(With(transform->LocalPosition(), X, value));
}

void SetLocalPositionY(const TransformRef& transform, float value) {
    transform->SetLocalPosition(With(transform->LocalPosition(), Y, value));
}

void SetLocalPositionZ(const TransformRef& transform, float value) {
    transform->SetLocalPosition(With(transform->LocalPosition(), Z, value));
}

void SetLocalScaleX(const TransformRef& transform, float value) {
    transform->SetLocalScale(With(transform->LocalScale(), X, value));
}

void SetLocalScaleY(const TransformRef& transform, float value) {
    transform->SetLocalScale(With(transform->LocalScale(), Y, value));
}

void SetLocalScaleZ(const TransformRef& transform, float value) {
    transform->SetLocalScale(With(transform->LocalScale(), Z, value));
}

// Goes through Euler angles, so the other two are written back as the transform reports them. The
// three setters further down do the same with the local angles.
void SetRotationX(const TransformRef& transform, float value) {
    transform->SetEulerAngles(With(transform->EulerAngles(), X, value));
}

void SetRotationY(const TransformRef& transform, float value) {
    transform->SetEulerAngles(With(transform->EulerAngles(), Y, value));
}

void SetRotationZ(const TransformRef& transform, float value) {
    transform->SetEulerAngles(With(transform->EulerAngles(), Z, value));
}

void SetLocalRotationX(const TransformRef& transform, float value) {
    transform->SetLocalEulerAngles(With(transform->LocalEulerAngles(), X, value));
}

void SetLocalRotationY(const TransformRef& transform, float value) {
    transform->SetLocalEulerAngles(With(transform->LocalEulerAngles(), Y, value));
}

void SetLocalRotationZ(const TransformRef& transform, float value) {
    transform->SetLocalEulerAngles(With(transform->LocalEulerAngles(), Z, value));
}

TransformRef GetChildRecursive(const TransformRef& trans, std::string_view name) {
    const Ref<VelderEntity> found = VelderEntityExtension::GetChildRecursive(trans->Entity(), name);
    // The null check lets a failed search come back as null instead of asking a missing entity for
    // its transform.
    return found ? found->GetTransform() : nullptr;
}

// The same search under a second name, so a change to `GetChildRecursive` reaches both.
TransformRef FindChildRecursive(const TransformRef& parent, std::string_view name) {
    return GetChildRecursive(parent, name);
}

bool FindPosition(const TransformRef& viewTransform, std::string_view name, Vector3& res) {
    const TransformRef child = GetChildRecursive(viewTransform, name);
    if (child) {
        // A world position, not one relative to `viewTransform`. Check the returned flag before
        // using it, as it tells whether `res` was written.
        res = child->Position();
    }
    return static_cast<bool>(child);
}

bool IsPrefab(const TransformRef& transform) {
    return transform->Entity()->IsTemplate();
}

} // namespace Tessaro::Base::TransformExtension
