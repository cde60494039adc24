#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/match3/kit/values/ranges.h"

/// Turns and scales a decoration by chance when it is made, so that copies of one template differ.
class RandomTransform final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<RandomTransform>& type);

    /// Degrees about z, added to the rotation.
    FloatRange rotationZ;
    FloatRange scaleX;
    FloatRange scaleY;
    /// A factor of the whole scale.
    FloatRange scale;

private:
    void Awake() override;
};
