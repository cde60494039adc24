#include "game/meta/map/camera/camera_model.h"

#include "engine/render/camera.h"

#include <cmath>

using namespace Velder;

void CameraModel::Init(Vector3 position, Quaternion rotation) {
    Position = position;
    Rotation = rotation;
}

bool CameraModel::HasPosition() const {
    return std::abs(Position.x) >= kVec3Epsilon || std::abs(Position.y) >= kVec3Epsilon ||
           std::abs(Position.z) >= kVec3Epsilon;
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
