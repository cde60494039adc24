#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Camera;
}

/// Puts a view's 3D content where a flat picture of the view would stand, and as large. The screen's camera for 3D
/// content sees the canvas's plane from far off through a narrow view, so a model placed at a point of the canvas is
/// seen some ten times nearer the middle, and smaller, than a picture there, by a share that changes with the canvas's
/// scale and with how far before the plane the model stands. After every frame's updates this component puts its
/// object where that camera shows it over the point that its authored place marks in its parent, at the authored depth,
/// and scales it by the same share: content is then laid out in the canvas's own units, as the flat pictures beside it
/// are, and stands at the same place against them at every shape of screen.
class UI3DPlacement final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UI3DPlacement>& type);

    /// The camera for 3D content, switched on, that draws objects of `layer`; none when no such camera draws it, as
    /// for a view on a canvas in the world, whose own camera draws its models.
    static Velder::Ref<Velder::Camera> DrawingCamera(int layer);

    /// Takes its place at once, as it otherwise does after each frame's updates; stays where it is while no camera for
    /// 3D content draws it.
    void Follow();

private:
    void Awake() override;
    void LateUpdate() override;

    /// Where it was put in its parent, and how large, as a flat picture would stand there.
    Velder::Vector3 _authoredPosition;
    Velder::Vector3 _authoredScale{1, 1, 1};
};
