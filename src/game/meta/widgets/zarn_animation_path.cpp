/*
 * Starts a tween that leads the target through the positions of the marker's children, in their
 * order, either from Start or when a caller asks.
 */
#include "game/meta/widgets/zarn_animation_path.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_path.h"

using namespace Velder;

void ZarnAnimationPath::Describe(TypeBuilder<ZarnAnimationPath>& type) {
    type.Field("_dummyPosition", &ZarnAnimationPath::_dummyPosition);
    type.Field("_target", &ZarnAnimationPath::_target);
    type.Field("_startAtTheBeginning", &ZarnAnimationPath::_startAtTheBeginning);
}
VELDER_REGISTER(ZarnAnimationPath);

// The component is looked up on first use and then kept; while none is found, each call looks
// again.
const Ref<TweenPath>& ZarnAnimationPath::Path() {
    if (!_path) {
        _path = GetComponent<TweenPath>();
    }
    return _path;
}

void ZarnAnimationPath::Start() {
    if (_startAtTheBeginning) {
        StartPath();
    }
}

void ZarnAnimationPath::StartPath(Callback<> onComplete) {
    const Ref<TweenPath> path = Path();
    // With nothing to move or no way to move it, completion is reported at once, so a waiting
    // caller goes on.
    if (!path || !_target || !_dummyPosition) {
        onComplete();
        return;
    }
    std::vector<Vector3> waypoints;
    for (const Ref<Transform>& marker : _dummyPosition->Children()) {
        // Positions are read at the start, so markers that move later don't bend a running path.
        waypoints.push_back(marker->Position());
    }
    const Ref<Tween> tween = path->Send(_target, std::move(waypoints));
    if (onComplete) {
        tween->OnComplete(std::move(onComplete));
    }
}
