#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/widgets/upright_framing.h"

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
    ///
    /// On an upright screen, where the scaler narrows the canvas to the screen's width, the content is then framed as
    /// a screen's stage is (`StageFraming`, with `_uprightSize` and `_uprightPicture`), its ground the height of
    /// `_ground`: what stands on the ground of the picture behind it across still stands there upright, rather than
    /// high in its sky.
    void KeepScaleOf(const Velder::Ref<Velder::CanvasScaler>& scaler) { _canvasScaler = scaler; }

    /// How the content stands on the screen as it is now, from where the point of view is now.
    StageFraming CurrentFraming() const;

    Velder::Ref<Velder::Transform> _pointOfView;
    /// The point of the content on which it stands.
    Velder::Ref<Velder::Transform> _ground;
    /// How large the content stands upright against the screen's width, for 1 as large as across against its height.
    float _uprightSize = 1;
    /// The share of an upright screen's height, from its top, that the picture behind the content covers.
    float _uprightPicture = 1;

private:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    Velder::Ref<Velder::Camera> DrawingCamera() const;
    /// The field of view that keeps the canvas's scale, from the camera's own.
    float FieldOfViewFor(float fieldOfView) const;
    /// The framing, and how far the camera rises for its lift, in the point of view's units.
    StageFraming FramingFrom(float fieldOfView, float* rise) const;
    void Release();

    Velder::Weak<Velder::CanvasScaler> _canvasScaler;
    Velder::Weak<Velder::Camera> _driven;
    Velder::Vector3 _drivenPosition;
    Velder::Quaternion _drivenRotation;
    float _drivenFieldOfView = 0;
};
