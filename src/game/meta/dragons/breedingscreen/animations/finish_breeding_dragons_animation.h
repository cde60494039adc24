#pragma once

#include "engine/scene/velder_behaviour.h"

class FlashAnimation;

/// Snaps the parents and the camera to their last poses, behind the flash that ends a breeding.
class FinishBreedingDragonsAnimation final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kLevelUpAnimation = "LevelUp";

    static void Describe(Velder::TypeBuilder<FinishBreedingDragonsAnimation>& type);

    /// Finishes once the flash has faded in. A parent that is missing is left out.
    void InitAnimation(const Velder::Ref<Velder::Transform>& dragonLeft,
                       const Velder::Ref<Velder::Transform>& dragonRight, const Velder::Ref<FlashAnimation>& flash);
    void ForceBreedingPosition(const Velder::Ref<Velder::Transform>& dragonLeft,
                               const Velder::Ref<Velder::Transform>& dragonRight);
    void FinishAnimation(bool triggerAnimation);

    Velder::Callback<> OnFinishAnimation;

private:
    void OnFlashIn() { FinishAnimation(true); }

    Velder::Ref<Velder::Transform> _dummyPointLeftDragon;
    Velder::Ref<Velder::Transform> _dummyPointRightDragon;
    Velder::Ref<Velder::Transform> _dummyCamera;
    Velder::Ref<Velder::Transform> _camera;

    Velder::Ref<Velder::Transform> _dragonLeft;
    Velder::Ref<Velder::Transform> _dragonRight;
};
