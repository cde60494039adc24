#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Camera;
class CanvasScaler;
class Transform;
} // namespace Velder

/// Shows a view's 3D content from a point of view inside it. The screen's camera for 3D content draws the content
/// from where it stands; while this component is enabled that camera takes the pose of `_pointOfView` after every
/// frame's updates, so moving the point of view moves what the player sees. The camera gets its own pose back when the
/// content goes.
class UI3DPointOfView final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UI3DPointOfView>& type);

    /// Makes the content keep the scale that this scaler gives the canvas drawn over it, a unit of the scaler's
    /// reference height seeing as much as at that height: the camera sees wider and taller as the canvas does. Without
    /// one, the camera keeps its own view at every shape.
    void KeepScaleOf(const Velder::Ref<Velder::CanvasScaler>& scaler) { _canvasScaler = scaler; }

    Velder::Ref<Velder::Transform> _pointOfView;

private:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    Velder::Ref<Velder::Camera> DrawingCamera() const;
    float FieldOfViewFor(float fieldOfView) const;
    void Release();

    Velder::Weak<Velder::CanvasScaler> _canvasScaler;
    Velder::Weak<Velder::Camera> _driven;
    Velder::Vector3 _drivenPosition;
    Velder::Quaternion _drivenRotation;
    float _drivenFieldOfView = 0;
};
