#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Transform;
}

/// Keeps a dragon's cut-out readable while its flight turns the whole entity along the path: the picture stays
/// upright and faces across the map as the buildings do, looking to the side it flies to, and turns over briskly
/// when that side changes, flipping past the middle of the turn, where the flat picture would show its edge; its
/// shadow stays on the ground below it. The cut-out is the child "Body", the shadow the
/// child "Shadow".
class FlyingCutOut final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<FlyingCutOut>& type);

    /// The height of the ground that the shadow lies on.
    void SetGround(float height) { _ground = height; }
    /// 0 while it looks right, 180 while it looks left, and between the two while it turns.
    float Heading() const { return _heading; }

    /// How long turning from one side to the other takes.
    float _turnSeconds = 0.25f;
    /// How much of a step must go sideways before the cut-out turns that way, so that flying towards or away from
    /// the camera does not make it flicker.
    float _sidewaysShare = 0.5f;
    /// The narrowest the picture shows while it turns, as a share of its width; it flips over from there to the same
    /// width looking the other way.
    float _narrowestShare = 0.5f;

private:
    void Awake() override;
    void LateUpdate() override;
    /// The angle that the picture is turned to for a heading.
    float ShownAngle(float heading) const;

    Velder::Ref<Velder::Transform> _body;
    Velder::Ref<Velder::Transform> _shadow;
    Velder::Quaternion _bodyRest;
    Velder::Quaternion _shadowRest;
    Velder::Vector3 _shadowOffset;
    Velder::Vector3 _lastPosition;
    float _ground = 0;
    float _heading = 0;
    float _targetHeading = 0;
};
