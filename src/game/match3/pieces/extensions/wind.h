#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/routine.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Spline;
class SplineFollower;
} // namespace Velder

/// Gusts of wind that blow along paths across the board while the player takes their time to move: the first after
/// `_firstDelay` seconds of waiting, then one every `_delay` seconds, until a swap starts. A gust's streak shows only
/// over the board's tray.
class Wind final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<Wind>& type);

    void ShowWind(bool active);
    void PathFinished(const Velder::Ref<Velder::SplineFollower>& follower);
    Velder::Routine WindCoroutine();
    void onStartWaitingNextMove();
    void onSwapSuccess();
    /// An inactive "WindEffect" at the origin of `parent`.
    Velder::Ref<Velder::VelderEntity> CreateParticleWind(const Velder::Ref<Velder::Transform>& parent);

private:
    void Awake() override;
    void OnDestroy() override;
    /// Keeps every gust's streak to the board's tray, the rectangle that holds its cells: the paths start and end
    /// beyond it, over the landscape.
    void KeepToTheTray();

    float _speed = 0.3f;
    float _delay = 10;
    float _firstDelay = 5;
    std::vector<Velder::Ref<Velder::SplineFollower>> _fxSplines;
    float _currentDelay = 0;
    Velder::OrderedMap<Velder::Ref<Velder::SplineFollower>, Velder::Ref<Velder::VelderEntity>> _fxSplineDic;
    Velder::RoutineHandle _windCoroutine;
};
