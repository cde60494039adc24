/*
 * Copies a position and a rotation between the model and a camera's transform, in either
 * direction, and tests both kinds of value against zero with a small tolerance.
 */
#include "game/meta/map/camera/camera_model.h"

#include "engine/render/camera.h"

#include <cmath>

using namespace Velder;

// The bounds are strict and apply to each axis: 0.00002 on one of them is enough to make
// HasPosition true, while 0.000005 on all three still reads as zero.
bool CameraModel::Vec3::IsZero() const {
    return std::abs(x) < kVec3Epsilon && std::abs(y) < kVec3Epsilon && std::abs(z) < kVec3Epsilon;
}

void CameraModel::Vec3::Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

// With w in the test, the identity rotation (0, 0, 0, 1) does not count as zero.
bool CameraModel::Quat::IsZero() const {
    return std::abs(x) < kQuatEpsilon && std::abs(y) < kQuatEpsilon && std::abs(z) < kQuatEpsilon &&
           std::abs(w) < kQuatEpsilon;
}

void CameraModel::Quat::Set(float newX, float newY, float newZ, float newW) {
    Vec3::Set(newX, newY, newZ);
    w = newW;
}

void CameraModel::Init(Vec3 position, Quat rotation) {
    Position = position;
    Rotation = rotation;
}

namespace CameraModelUtils {

void SetCameraDataFromModel(const Ref<CameraModel>& model, const Ref<Camera>& camera) {
    if (!model || !camera) {
        return;
    }
    camera->GetTransform()->SetPosition(model->Position);
    camera->GetTransform()->SetRotation(model->Rotation);
}

void GetCameraModelData(const Ref<Camera>& camera, const Ref<CameraModel>& model) {
    if (!model || !camera) {
        return;
    }
    model->Init(camera->GetTransform()->Position(), camera->GetTransform()->Rotation());
}

} // namespace CameraModelUtils
