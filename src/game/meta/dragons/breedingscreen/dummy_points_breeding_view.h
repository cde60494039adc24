#pragma once

#include "engine/scene/velder_behaviour.h"

class BreedingDragonsAnimation;
class FinishBreedingDragonsAnimation;

namespace Velder {
class Camera;
class RenderTexture;
class SpriteRenderer;
} // namespace Velder

/// Names the parts of the scene in which the parents stand.
class DummyPointsBreedingView final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DummyPointsBreedingView>& type);

    /// Puts a still of the scene, taken the first time, in place of the backdrop's picture.
    void BlurImage();

    Velder::Ref<Velder::Transform> DummyPointLeft;
    Velder::Ref<Velder::Transform> DummyPointRight;
    Velder::Ref<Velder::Camera> Camera;
    Velder::Ref<::BreedingDragonsAnimation> BreedingDragonsAnimation;
    Velder::Ref<FinishBreedingDragonsAnimation> FinishBreedingAnimation;

private:
    Velder::Ref<Velder::SpriteRenderer> _image;
    Velder::Ref<Velder::RenderTexture> _still;
    Velder::Vector2 _pictureSize;
};
