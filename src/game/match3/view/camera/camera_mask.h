#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

#include <optional>

namespace Velder {
class Camera;
}

/// Covers a screen edge that a deep level scrolls across.
class CameraMask final : public Velder::VelderBehaviour {
public:
    enum class CameraCorner { LEFT, RIGHT, BOTTOM, TOP };

    static constexpr float kOffsetZ = 10;

    static void Describe(Velder::TypeBuilder<CameraMask>& type);

    /// Switches the mask off when the level does not scroll that way.
    void UpdatePosition(bool iphoneX);

    CameraCorner cameraCorner = CameraCorner::LEFT;
    Velder::Ref<Velder::Camera> cam;
    float iphoneXMultiplier = 1.5f;
    /// The viewport point that it was placed at last.
    Velder::Vector2 corner;

private:
    std::optional<Velder::Vector3> _authoredScale;
};
