#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

namespace Velder {
class Camera;
}

/// Where the last cutscene left the map's camera. All zero means that none has moved it yet.
class CameraModel final : public Velder::Object {
public:
    static constexpr float kVec3Epsilon = 1e-5f;

    void Init(Velder::Vector3 position, Velder::Quaternion rotation);
    bool HasPosition() const;

    Velder::Vector3 Position;
    Velder::Quaternion Rotation{0, 0, 0, 0};
};

/// Both do nothing without a model or a camera.
namespace CameraModelUtils {

void SetCameraDataFromModel(const Velder::Ref<CameraModel>& model, const Velder::Ref<Velder::Camera>& camera);
void GetCameraModelData(const Velder::Ref<Velder::Camera>& camera, const Velder::Ref<CameraModel>& model);

} // namespace CameraModelUtils
