/*
 * Supplies the path tweens for a component whose playback TweenComponent controls. CreateTween
 * moves the component's own transform, and Send lends the same settings to another one.
 */
#include "engine/tween/tween_path.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

namespace Velder {

void PathOptions::Describe(TypeBuilder<PathOptions>& type) {
    type.Field("type", &PathOptions::type);
    type.Field("mode", &PathOptions::mode);
    type.Field("resolution", &PathOptions::resolution);
    type.Field("closed", &PathOptions::closed);
    type.Field("orientation", &PathOptions::orientation);
    type.Field("lookAhead", &PathOptions::lookAhead);
    type.Field("lockRotation", &PathOptions::lockRotation);
}

void TweenPath::Describe(TypeBuilder<TweenPath>& type) {
    type.Field("waypoints", &TweenPath::waypoints);
    type.Field("local", &TweenPath::local);
    type.Field("path", &TweenPath::options);
}
VELDER_REGISTER(TweenPath);

// Takes world points whatever `local` says. The tween is returned but not stored, so this
// component's Pause, Rewind and Kill do not reach it, and it does not raise onComplete, which Play
// alone hooks up.
Ref<Tween> TweenPath::Send(const Ref<Transform>& traveller, std::vector<Vector3> points) const {
    return Configure(Tweens::Path(traveller, std::move(points), duration, options));
}

Ref<Tween> TweenPath::CreateTween() {
    return local ? Tweens::LocalPath(GetTransform(), waypoints, duration, options)
                 : Tweens::Path(GetTransform(), waypoints, duration, options);
}

} // namespace Velder
