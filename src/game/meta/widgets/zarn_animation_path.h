#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Transform;
class TweenPath;
}

/// Sends a UI element through the children of a marker, with the settings of the path component beside it.
class ZarnAnimationPath final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ZarnAnimationPath>& type);

    const Velder::Ref<Velder::Transform>& Target() const { return _target; }
    const Velder::Ref<Velder::TweenPath>& Path();
    void StartPath(Velder::Callback<> onComplete = {});

private:
    void Start() override;

    Velder::Ref<Velder::Transform> _dummyPosition;
    Velder::Ref<Velder::Transform> _target;
    bool _startAtTheBeginning = false;
    Velder::Ref<Velder::TweenPath> _path;
};
