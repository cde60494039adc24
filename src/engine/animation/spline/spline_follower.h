#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Velder {

class Spline;

/// Carries its entity along a spline at a constant speed while it is enabled.
class SplineFollower final : public Component {
public:
    static void Describe(TypeBuilder<SplineFollower>& type);

    const Ref<Spline>& GetSpline() const { return _spline; }
    /// Also goes back to the start.
    void SetSpline(const Ref<Spline>& spline);
    float Distance() const { return _distance; }
    void SetDistance(float distance);

    /// World units a second.
    float speed = 1;
    /// Turns +z along the spline.
    bool faceForward = true;
    /// Raised once, on reaching the end.
    Event<const Ref<Spline>&> pathFinished;

private:
    void Update() override;

    Ref<Spline> _spline;
    float _distance = 0;
    bool _finished = false;
};

} // namespace Velder
