#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

namespace Velder {
class Camera;
}

/// Where the last cutscene left the map's camera. A position of all zero means that none has moved it yet.
class CameraModel final : public Velder::Object {
public:
    static constexpr float kVec3Epsilon = 1e-5f;
    static constexpr float kQuatEpsilon = 1e-5f;

    /// A position as the player's state keeps it. It converts to and from the engine's vector, so that a camera takes
    /// it as it stands.
    struct Vec3 {
        static const Vec3 One;
        static const Vec3 Zero;

        constexpr Vec3() = default;
        constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}
        constexpr Vec3(Velder::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
        constexpr operator Velder::Vector3() const { return {x, y, z}; }

        /// Every component within `kVec3Epsilon` of zero.
        bool IsZero() const;
        void Set(float newX, float newY, float newZ);

        float x = 0;
        float y = 0;
        float z = 0;
    };

    /// A rotation as the player's state keeps it.
    struct Quat : Vec3 {
        static const Quat One;
        static const Quat Zero;

        constexpr Quat() = default;
        constexpr Quat(float x, float y, float z, float w) : Vec3(x, y, z), w(w) {}
        constexpr Quat(Velder::Quaternion q) : Vec3(q.x, q.y, q.z), w(q.w) {}
        constexpr operator Velder::Quaternion() const { return {x, y, z, w}; }

        /// Every component within `kQuatEpsilon` of zero.
        bool IsZero() const;
        void Set(float newX, float newY, float newZ, float newW);

        float w = 0;
    };

    CameraModel() = default;
    CameraModel(Vec3 position, Quat rotation) : Position(position), Rotation(rotation) {}

    void Init(Vec3 position, Quat rotation);
    bool HasPosition() const { return !Position.IsZero(); }

    Vec3 Position;
    Quat Rotation;
};

inline constexpr CameraModel::Vec3 CameraModel::Vec3::One{1, 1, 1};
inline constexpr CameraModel::Vec3 CameraModel::Vec3::Zero{};
inline constexpr CameraModel::Quat CameraModel::Quat::One{1, 1, 1, 1};
inline constexpr CameraModel::Quat CameraModel::Quat::Zero{};

/// Both do nothing without a model or a camera.
namespace CameraModelUtils {

void SetCameraDataFromModel(const Velder::Ref<CameraModel>& model, const Velder::Ref<Velder::Camera>& camera);
void GetCameraModelData(const Velder::Ref<Velder::Camera>& camera, const Velder::Ref<CameraModel>& model);

} // namespace CameraModelUtils
