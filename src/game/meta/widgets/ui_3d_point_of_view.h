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
    /// How the content stands on an upright screen against where the canvas's scale alone would show it: a point that
    /// the canvas would show at `p`, in the canvas's units from its centre, shows at `scale * p + (0, lift)`. Across,
    /// the scale is 1 and the lift 0.
    struct Framing {
        float scale = 1;
        float lift = 0;

        Velder::Vector2 Apply(Velder::Vector2 point) const { return {scale * point.x, scale * point.y + lift}; }
    };

    static void Describe(Velder::TypeBuilder<UI3DPointOfView>& type);

    /// Makes the content keep the scale that this scaler gives the canvas drawn over it, a unit of the scaler's
    /// reference height seeing as much as at that height: the camera sees wider and taller as the canvas does. Without
    /// one, the camera keeps its own view at every shape.
    ///
    /// On an upright screen, where the scaler narrows the canvas to the screen's width, the content then stands as
    /// large against the screen's width as it stands against the screen's height across at the reference size, and
    /// with a `_ground` that point keeps its place against the screen's height, as the pictures behind the content do
    /// that cover the screen: what stands on the ground across still stands on it upright, rather than high in the
    /// sky.
    void KeepScaleOf(const Velder::Ref<Velder::CanvasScaler>& scaler) { _canvasScaler = scaler; }

    /// How the content stands on the screen as it is now, from where the point of view is now.
    Framing CurrentFraming() const;

    Velder::Ref<Velder::Transform> _pointOfView;
    /// The point of the content on which it stands.
    Velder::Ref<Velder::Transform> _ground;
    /// How large the content stands upright against the screen's width, for 1 as large as across against its height.
    float _uprightSize = 1;

private:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    Velder::Ref<Velder::Camera> DrawingCamera() const;
    /// The field of view that keeps the canvas's scale, from the camera's own.
    float FieldOfViewFor(float fieldOfView) const;
    /// The framing, and how far the camera rises for its lift, in the point of view's units.
    Framing FramingFrom(float fieldOfView, float* rise) const;
    void Release();

    Velder::Weak<Velder::CanvasScaler> _canvasScaler;
    Velder::Weak<Velder::Camera> _driven;
    Velder::Vector3 _drivenPosition;
    Velder::Quaternion _drivenRotation;
    float _drivenFieldOfView = 0;
};
