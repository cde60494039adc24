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

    /// What a fitting found, in the camera's units: the view's size, the picture's size at its own scale, and the
    /// factor by which its own scale was grown or shrunk.
    struct Fitted {
        Velder::Vector2 view;
        Velder::Vector2 picture;
        float factor = 1;
    };

    /// Fits the backdrop to the view now, as it does at the end of each frame; nothing while it has no sprite under
    /// an orthographic camera.
    std::optional<Fitted> Fit();

    bool fitExactly = false;

private:
    void LateUpdate() override { Fit(); }

    std::optional<Velder::Vector3> _ownScale;
};

/// A piece of a fitted backdrop's picture, such as a tree that frames it at a side or an island in its sky, that
/// stands at a corner of the camera's view rather than where the fitting puts the picture, so that no shape cuts it.
/// Across it has the size and the place that a view as tall as the picture gives it: a 16:9 view shows the picture as
/// drawn, a wider one the same pieces at its sides. A view narrower than `narrowest` shrinks it with its width, so that
/// it keeps the share of the width that it has at that shape. It fades with the backdrop.
class BackdropPiece final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BackdropPiece>& type);

    /// The corner of the view that its place is counted from: (0, 0) the lower left, (1, 1) the upper right.
    Velder::Vector2 corner;
    /// From that corner to the piece's pivot, in the backdrop's own units, as the picture is drawn at its own size.
    Velder::Vector2 offset;
    float narrowest = 4.f / 3;

private:
    void LateUpdate() override;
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
