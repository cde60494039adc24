#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Camera;
class Transform;
} // namespace Velder

/// Shows a view's 3D content from a point of view inside it. The screen's camera for 3D content draws the content
/// from where it stands; while this component is enabled that camera takes the pose of `_pointOfView` after every
/// frame's updates, so moving the point of view moves what the player sees. The camera gets its own pose back when the
/// content goes.
class UI3DPointOfView final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UI3DPointOfView>& type);

    Velder::Ref<Velder::Transform> _pointOfView;
    /// Width over height; 0 keeps the camera's own view at every aspect.
    float _widthOfAspect = 0;

private:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    Velder::Ref<Velder::Camera> DrawingCamera() const;
    void Release();

    Velder::Weak<Velder::Camera> _driven;
    Velder::Vector3 _drivenPosition;
    Velder::Quaternion _drivenRotation;
    float _drivenFieldOfView = 0;
};

/// How much of its size a view's 3D content keeps on the screen when a `UI3DPointOfView` with this `_widthOfAspect`
/// sees wider: below 1 on screens narrower than that aspect, 1 elsewhere.
float WidenedViewScale(float widthOfAspect);

/// Keeps 2D marks over a view's 3D content, such as a model's name, on the things they mark at every aspect. The 2D
/// layout is measured by the screen's height, while a `UI3DPointOfView` with a `_widthOfAspect` shrinks its content
/// about the screen's centre on narrower screens; this rectangle shrinks with it, by the same factor about its pivot.
class UIWidenedViewScale final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UIWidenedViewScale>& type);

    /// The `_widthOfAspect` of the point of view that the marked content is seen from.
    float _widthOfAspect = 0;

private:
    void LateUpdate() override;
};
