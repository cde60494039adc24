#pragma once

#include "engine/scene/velder_behaviour.h"

/// Names the parts of the small scene in which one dragon is presented.
class AnimationDiscoveringDragon final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<AnimationDiscoveringDragon>& type);

    Velder::Ref<Velder::VelderEntity> CameraEndPoint;
    Velder::Ref<Velder::VelderEntity> DummyDragonPoint;
    Velder::Ref<Velder::VelderEntity> BackgroundObject;
    Velder::Ref<Velder::VelderEntity> BackgroundStartPoint;
    Velder::Ref<Velder::VelderEntity> CameraObject;
};
