/*
 * Each spline follower is paired with a "WindEffect" that rides on it. Waiting for a move starts
 * an endless routine that shows all pairs after a delay; a swap hides them and stops the routine,
 * and a follower that reaches the end of its path hides its own pair.
 */
#include "game/match3/pieces/extensions/wind.h"

#include "engine/animation/spline/spline_follower.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/ribbon_renderer.h"
#include "engine/scene/instantiate.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/session/project.h"

using namespace Velder;

VELDER_REGISTER(Wind);

void Wind::Describe(TypeBuilder<Wind>& type) {
    type.Field("_speed", &Wind::_speed);
    type.Field("_delay", &Wind::_delay);
    type.Field("_firstDelay", &Wind::_firstDelay);
    type.Field("_fxSplines", &Wind::_fxSplines);
}

void Wind::Awake() {
    for (const Ref<SplineFollower>& follower : _fxSplines) {
        follower->speed = _speed;
        follower->pathFinished.Add(this, [this, follower](const Ref<Spline>&) { PathFinished(follower); });
        _fxSplineDic.Set(follower, CreateParticleWind(follower->GetTransform()));
    }
    Project::onStartWaitingNextMove.Add(this, &Wind::onStartWaitingNextMove);
    Project::onSwapStart.Add(this, &Wind::onSwapSuccess);
    // Set only here, so the first delay serves a single gust in the object's life. With 5 and 10,
    // gusts come at 5, 15 and 25 seconds of waiting; after a later swap the next wait begins with
    // 10. A swap before the first gust leaves the 5 in place.
    _currentDelay = _firstDelay;
}

// Project's events belong to the class and outlive this object, so they must not keep its
// handlers.
void Wind::OnDestroy() {
    Project::onStartWaitingNextMove.Remove(this, &Wind::onStartWaitingNextMove);
    Project::onSwapStart.Remove(this, &Wind::onSwapSuccess);
}

Ref<VelderEntity> Wind::CreateParticleWind(const Ref<Transform>& parent) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>("WindEffect");
    if (!prefab) {
        // Without the prefab the follower is paired with null, which is why the methods below test
        // the particles.
        return nullptr;
    }
    const Ref<VelderEntity> particles = Instantiate(prefab, parent);
    particles->GetTransform()->SetLocalPosition(Vector3::Zero);
    particles->SetActive(false);
    return particles;
}

void Wind::onStartWaitingNextMove() {
    // A second wait without a swap between would otherwise leave two loops blowing at once.
    if (_windCoroutine) {
        StopRoutine(_windCoroutine);
    }
    _windCoroutine = StartRoutine(WindCoroutine());
}

Routine Wind::WindCoroutine() {
    while (true) {
        co_yield WaitSeconds{_currentDelay};
        _currentDelay = _delay;
        ShowWind(true);
        // A wind without paths shows nothing, and is not heard either.
        if (const Ref<ContentSound> sound = GetComponent<ContentSound>(); sound && !_fxSplineDic.empty()) {
            sound->Play("Gust");
        }
    }
}

// Bound to the start of a swap, despite its name.
void Wind::onSwapSuccess() {
    ShowWind(false);
    if (_windCoroutine) {
        StopRoutine(_windCoroutine);
        _windCoroutine = {};
    }
}

void Wind::KeepToTheTray() {
    // Stays empty when the board has no cells, and the streaks then get an empty clip area.
    std::optional<Rect> tray;
    const float half = Project::SlotOffset() / 2;
    for (const auto& [cell, slot] : Slot::all) {
        const Vector3 centre = slot->GetTransform()->Position();
        // A square one cell wide round the centre: centres at x 0 and 1 with a spacing of 1 join
        // into -0.5 to 1.5.
        const Rect area{centre.x - half, centre.y - half, 2 * half, 2 * half};
        tray = tray ? tray->Union(area) : area;
    }
    for (const auto& [follower, particles] : _fxSplineDic) {
        if (particles) {
            // Inactive children are asked for as well, because ShowWind calls this before it
            // switches the particles on.
            for (const Ref<RibbonRenderer>& streak : particles->GetComponentsInChildren<RibbonRenderer>(true)) {
                streak->clipArea = tray;
            }
        }
    }
}

void Wind::ShowWind(bool active) {
    if (active) {
        KeepToTheTray();
    }
    for (const auto& [follower, particles] : _fxSplineDic) {
        if (particles) {
            particles->SetActive(active);
        }
        // Rewound both on showing and on hiding, so a gust cut short by a swap starts its path
        // anew.
        follower->SetDistance(0);
        follower->SetEnabled(active);
    }
}

void Wind::PathFinished(const Ref<SplineFollower>& follower) {
    if (const Ref<VelderEntity>* particles = _fxSplineDic.Find(follower); particles && *particles) {
        (*particles)->SetActive(false);
    }
    follower->SetDistance(0);
    follower->SetEnabled(false);
}
