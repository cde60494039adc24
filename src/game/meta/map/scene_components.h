#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

#include <optional>

namespace Velder {
class Camera;
class Transform;
}

/// Keeps an orthographic camera a fixed number of units wide, whatever the screen.
class AdaptCameraSize final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<AdaptCameraSize>& type);

    float screenResolution = 1024;

private:
    void Awake() override;
    void Update() override;
    void Adapt();

    Velder::Ref<Velder::Camera> _camera;
};

/// Keeps a backdrop's sprite over the whole view of the camera above it: at its own scale where that covers the view,
/// and larger where a screen wider or taller than the picture would show past its edges. A backdrop that fits exactly
/// is also made smaller, to the least size that covers the view, so that it shows as much of its picture as the
/// screen's shape allows.
class CoverCameraView final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<CoverCameraView>& type);

    bool fitExactly = false;

private:
    void LateUpdate() override;

    std::optional<Velder::Vector3> _ownScale;
};

/// Turns its entity to face the way it moves.
class AlignToMovement final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<AlignToMovement>& type);

private:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    Velder::Ref<Velder::Transform> _transform;
    Velder::Vector3 _lastPos;
};

/// An arrow at the edge of the screen that points at a target out of view. Its owner gives the camera, the target and
/// the limits, and switches it on.
class ArrowIndicator final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ArrowIndicator>& type);

    void ShowArrow(bool active) { _active = active; }

    Velder::Ref<Velder::Camera> _camera;
    Velder::Ref<Velder::Transform> _target;
    float offsetViewportX = 0.2f;
    float offsetViewportY = 0.2f;
    float percentViewportX = 0;
    float percentViewportY = 0;

private:
    void Update() override;

    bool _active = false;
};
