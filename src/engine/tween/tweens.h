#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/tween/path_options.h"
#include "engine/tween/sequence.h"

#include <string_view>

namespace Velder {
class Component;
class Transform;
} // namespace Velder

/// Starts tweens. They advance in the frame's animation phase, in the order in which they were started.
namespace Velder::Tweens {

/// It ends with the owner of `setter`, as a delayed call does with the owner of its callback.
Ref<Tween> Float(float from, float to, float duration, Callback<float> setter);
Ref<Tween> DelayedCall(float seconds, Callback<> callback);
Ref<Sequence> NewSequence();

/// An `axis` is 0, 1 or 2; the other axes are left to others.
Ref<Tween> Move(const Ref<Transform>& target, Vector3 to, float duration);
Ref<Tween> MoveAxis(const Ref<Transform>& target, int axis, float to, float duration);
Ref<Tween> LocalMove(const Ref<Transform>& target, Vector3 to, float duration);
Ref<Tween> LocalMoveAxis(const Ref<Transform>& target, int axis, float to, float duration);
/// The anchored position of a rect transform.
Ref<Tween> AnchoredMove(const Ref<Transform>& target, Vector2 to, float duration);
Ref<Tween> AnchoredMoveAxis(const Ref<Transform>& target, int axis, float to, float duration);
Ref<Tween> Scale(const Ref<Transform>& target, Vector3 to, float duration);
Ref<Tween> ScaleAxis(const Ref<Transform>& target, int axis, float to, float duration);
/// To Euler angles by the shortest way; a relative one turns by the whole amount.
Ref<Tween> Rotate(const Ref<Transform>& target, Vector3 to, float duration);
Ref<Tween> LocalRotate(const Ref<Transform>& target, Vector3 to, float duration);

/// Of any component with a described `color`: a sprite renderer, an image, a label.
Ref<Tween> Tint(const Ref<Component>& target, Color to, float duration);
/// The described `alpha` (a canvas group), or else the alpha of the `color`.
Ref<Tween> Fade(const Ref<Component>& target, float to, float duration);
/// Any described field of one to four numbers. Throws `ArgumentException` when there is none of that name.
Ref<Tween> Property(const Ref<Object>& target, std::string_view field, Vector4 to, float duration);

/// Swings out by `punch` and dies down. `vibrato` is swings a second; `elasticity` scales the backward ones.
Ref<Tween> PunchScale(const Ref<Transform>& target, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Ref<Tween> PunchPosition(const Ref<Transform>& target, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);
Ref<Tween> PunchRotation(const Ref<Transform>& target, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);

/// From where the target stands, through the waypoints.
Ref<Tween> Path(const Ref<Transform>& target, std::vector<Vector3> waypoints, float duration, PathOptions options = {});
Ref<Tween> LocalPath(const Ref<Transform>& target, std::vector<Vector3> waypoints, float duration,
                     PathOptions options = {});

void KillAllOf(const Weak<Object>& target, bool complete = false);
bool IsTweening(const Weak<Object>& target);

/// Runs a tween of a class of one's own.
Ref<Tween> Run(const Ref<Tween>& tween);

} // namespace Velder::Tweens
