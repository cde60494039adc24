/*
 * Animates transforms, colours, opacity and the engine's time scale from timeline clips, in two
 * ways. The tween mixer walks its clips in input order and lets the last one with progress decide
 * the value, while the other mixers add up the clips' values by weight and fill the remainder with
 * the starting value. The bound mixers capture that starting value on the first frame with a valid
 * binding, before they write anything; the time scale is captured when the graph starts.
 * `OnGraphStop` writes the captured value back, and the bound mixers then clear
 * `_firstFrameHappened` so that the next run captures afresh.
 */
#include "framework/ui/timeline/property_tracks.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"

namespace Tessaro::TimelinePlayables {

using namespace Velder;

namespace {

using HowToAnimate = BaseTransformPlayableData::HowToAnimateType;

// `V` cannot be deduced from the builder, so callers name it, and it must match the value type of
// the data class.
template <class V>
void DescribeTween(auto& type) {
    using Data = TweenPlayableData<V>;
    type.Field("AnimateFrom", &Data::AnimateFrom);
    type.Field("AnimateTo", &Data::AnimateTo);
}

template <class Asset>
void DescribeReferences(TypeBuilder<Asset>& type) {
    type.Field("TransformFrom", &Asset::TransformFrom);
    type.Field("TransformTo", &Asset::TransformTo);
}

/// The sum of the clips' weights, and of their values by weight.
template <class V, class Data, class Value>
std::pair<V, float> Blend(Playable& playable, Value value) {
    V sum{};
    float weights = 0;
    for (int i = 0; i < playable.InputCount(); ++i) {
        const float weight = playable.InputWeight(i);
        sum = sum + value(*playable.InputBehaviour<Data>(i)) * weight;
        weights += weight;
    }
    // The sum is not divided by the weights. Callers add the starting value times one minus the
    // weights, so a clip that fades in starts from what was there before.
    return {sum, weights};
}

} // namespace

void PositionPlayableData::Describe(TypeBuilder<PositionPlayableData>& type) {
    DescribeTween<Vector3>(type);
}
void PositionPlayableAsset::Describe(TypeBuilder<PositionPlayableAsset>& type) {
    DescribeReferences(type);
}
void RotationPlayableData::Describe(TypeBuilder<RotationPlayableData>& type) {
    DescribeTween<Quaternion>(type);
}
void RotationPlayableAsset::Describe(TypeBuilder<RotationPlayableAsset>& type) {
    DescribeReferences(type);
}
void ScalePlayableData::Describe(TypeBuilder<ScalePlayableData>& type) {
    DescribeTween<Vector3>(type);
}
void ScalePlayableAsset::Describe(TypeBuilder<ScalePlayableAsset>& type) {
    DescribeReferences(type);
}
void ColorPlayableData::Describe(TypeBuilder<ColorPlayableData>& type) {
    type.Field("Color", &ColorPlayableData::Color);
}
void OpacityPlayableData::Describe(TypeBuilder<OpacityPlayableData>& type) {
    type.Field("Alpha", &OpacityPlayableData::Alpha);
}
void TimeScalePlayableData::Describe(TypeBuilder<TimeScalePlayableData>& type) {
    type.Field("TimeScale", &TimeScalePlayableData::TimeScale);
}

VELDER_REGISTER(PositionPlayableData);
VELDER_REGISTER(PositionPlayableAsset);
VELDER_REGISTER(PositionPlayableTrack);
VELDER_REGISTER(RotationPlayableData);
VELDER_REGISTER(RotationPlayableAsset);
VELDER_REGISTER(RotationPlayableTrack);
VELDER_REGISTER(ScalePlayableData);
VELDER_REGISTER(ScalePlayableAsset);
VELDER_REGISTER(ScalePlayableTrack);
VELDER_REGISTER(ColorPlayableData);
VELDER_REGISTER(ColorPlayableAsset);
VELDER_REGISTER(ColorPlayableTrack);
VELDER_REGISTER(OpacityPlayableData);
VELDER_REGISTER(OpacityPlayableAsset);
VELDER_REGISTER(OpacityPlayableTrack);
VELDER_REGISTER(TimeScalePlayableData);
VELDER_REGISTER(TimeScalePlayableAsset);
VELDER_REGISTER(TimeScalePlayableTrack);

// Tweens

template <class Data, class V>
void TweenPlayableMixer<Data, V>::ComputeAnimatedValues(Data& data, V captured) const {
    // Settles one end of the clip. With absolute values, `value` stays as the clip has it; the
    // other two modes overwrite it in the run's data.
    const auto end = [&](HowToAnimate how, V& value, Weak<Transform>& reference, const char* missing) {
        if (how == HowToAnimate::UseReferenceTransform) {
            const Ref<Transform> transform = reference;
            // The weak reference is checked on each call, so a transform that was never set, or
            // has gone since, raises the error.
            if (!transform) {
                throw InvalidOperationException(missing);
            }
            // Read again on every frame, so the clip follows a reference transform that moves
            // during the run.
            value = Read(*transform);
            return;
        }
        if (how == HowToAnimate::UseInitialTransformValues) {
            value = captured;
        }
        // A mode that needs no transform drops the reference, so switching this end to
        // `UseReferenceTransform` later in the run would throw.
        reference = nullptr;
    };
    end(data.HowToAnimateFrom, data.AnimateFrom, data.TransformFrom,
        "If you use referenced transforms, you need to specify a 'From Transfom'");
    end(data.HowToAnimateTo, data.AnimateTo, data.TransformTo,
        "If you use referenced transforms, you need to specify a 'To Transfom'");
}

template <class Data, class V>
void TweenPlayableMixer<Data, V>::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>& binding) {
    const Ref<Transform> bound = binding.As<Transform>();
    if (!bound) {
        return;
    }
    _trackBinding = bound;
    // The capture has to come before the first `Write`; otherwise the mixer would take its own
    // output for the original value.
    if (!_firstFrameHappened) {
        _defaultValue = Read(*bound);
        _firstFrameHappened = true;
    }
    if (playable.InputCount() == 0) {
        return;
    }
    const double time = playable.Root().Time();
    // Later inputs overwrite earlier ones. Take linear clips from 0 to 10 over seconds 0 to 1 and
    // from 10 to 20 over seconds 2 to 3: at 2.5 the first sets 10, then the second replaces it
    // with 15.
    V value = _defaultValue;
    for (int i = 0; i < playable.InputCount(); ++i) {
        Data& data = *playable.InputBehaviour<Data>(i);
        // Runs before the time is looked at, so a missing reference transform throws even for a
        // clip that has not started.
        ComputeAnimatedValues(data, _defaultValue);
        // The end itself counts as finished and yields exactly `AnimateTo`, whatever value the
        // curve ends on.
        if (time - data.CustomClipEnd() >= 0) {
            value = data.AnimateTo;
        } else if (const float progress = GetTweenProgress(data, time); progress > 0) {
            // At a progress of zero or less this line is skipped and the value so far stands.
            // Easing that overshoots is cut off, so 1.1 gives the same value as 1.
            value = Interpolate(data.AnimateFrom, data.AnimateTo, Maths::Clamp01(progress));
        }
    }
    Write(*bound, value);
}

// `_trackBinding` is set only in a frame that also makes sure of the captured value, so a run that
// never had a valid transform writes nothing here.
template <class Data, class V>
void TweenPlayableMixer<Data, V>::OnGraphStop(Playable&) {
    if (const Ref<Transform> bound = _trackBinding) {
        Write(*bound, _defaultValue);
    }
    _firstFrameHappened = false;
}

// The template's members are defined in this file, so they are instantiated here for use
// elsewhere. These lines must follow the definitions, and a further tweened kind needs its own.
template class TweenPlayableMixer<PositionPlayableData, Vector3>;
template class TweenPlayableMixer<RotationPlayableData, Quaternion>;
template class TweenPlayableMixer<ScalePlayableData, Vector3>;

// `Read` and `Write` of a kind must use the same space, because the captured value goes back
// through `Write`. Position and rotation use world space, scale uses local.
Vector3 PositionPlayableMixer::Read(const Transform& transform) const {
    return transform.Position();
}
void PositionPlayableMixer::Write(Transform& transform, Vector3 value) const {
    transform.SetPosition(value);
}
Vector3 PositionPlayableMixer::Interpolate(Vector3 from, Vector3 to, float t) const {
    return Vector3::Lerp(from, to, t);
}

Quaternion RotationPlayableMixer::Read(const Transform& transform) const {
    return transform.Rotation();
}
void RotationPlayableMixer::Write(Transform& transform, Quaternion value) const {
    transform.SetRotation(value);
}
Quaternion RotationPlayableMixer::Interpolate(Quaternion from, Quaternion to, float t) const {
    return Quaternion::Lerp(from, to, t);
}

Vector3 ScalePlayableMixer::Read(const Transform& transform) const {
    return transform.LocalScale();
}
void ScalePlayableMixer::Write(Transform& transform, Vector3 value) const {
    transform.SetLocalScale(value);
}
Vector3 ScalePlayableMixer::Interpolate(Vector3 from, Vector3 to, float t) const {
    return Vector3::Lerp(from, to, t);
}

// Blends

void ColorPlayableMixer::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>& binding) {
    const Ref<Graphic> bound = binding.As<Graphic>();
    if (!bound) {
        return;
    }
    _trackBinding = bound;
    if (!_firstFrameHappened) {
        _defaultValue = bound->GetColor();
        _firstFrameHappened = true;
    }
    if (playable.InputCount() == 0) {
        return;
    }
    // `Blend` needs a type that can be added and scaled, so the channels travel as a `Vector4` in
    // the order r, g, b, a, and are unpacked in that order below.
    const auto [sum, weights] = Blend<Vector4, ColorPlayableData>(playable, [](const ColorPlayableData& data) {
        return Vector4{data.Color.r, data.Color.g, data.Color.b, data.Color.a};
    });
    // The share that the clips leave free goes to the captured colour. At a total weight of 1
    // nothing of it remains, and at 0 the graphic shows it unchanged.
    const Vector4 rest = Vector4{_defaultValue.r, _defaultValue.g, _defaultValue.b, _defaultValue.a} * (1 - weights);
    const Vector4 value = sum + rest;
    bound->SetColor({value.x, value.y, value.z, value.w});
}

void ColorPlayableMixer::OnGraphStop(Playable&) {
    if (const Ref<Graphic> bound = _trackBinding) {
        bound->SetColor(_defaultValue);
    }
    _firstFrameHappened = false;
}

void OpacityPlayableMixer::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>& binding) {
    const Ref<CanvasGroup> bound = binding.As<CanvasGroup>();
    if (!bound) {
        return;
    }
    _trackBinding = bound;
    if (!_firstFrameHappened) {
        _defaultValue = bound->alpha;
        _firstFrameHappened = true;
    }
    if (playable.InputCount() == 0) {
        return;
    }
    const auto [sum, weights] =
        Blend<float, OpacityPlayableData>(playable, [](const OpacityPlayableData& data) { return data.Alpha; });
    // For example, a clip with alpha 1 at weight 0.25 over a captured 0.6 gives 0.25 + 0.75 * 0.6
    // = 0.7.
    bound->alpha = sum + (1 - weights) * _defaultValue;
}

void OpacityPlayableMixer::OnGraphStop(Playable&) {
    if (const Ref<CanvasGroup> bound = _trackBinding) {
        bound->alpha = _defaultValue;
    }
    _firstFrameHappened = false;
}

// Captured here rather than in the first frame, since no binding has to be awaited. It must run
// before `ProcessFrame` changes the scale.
void TimeScalePlayableMixer::OnGraphStart(Playable&) {
    _defaultTimeScale = Time::TimeScale();
}

void TimeScalePlayableMixer::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>&) {
    if (playable.InputCount() == 0) {
        return;
    }
    const auto [sum, weights] =
        Blend<float, TimeScalePlayableData>(playable, [](const TimeScalePlayableData& data) { return data.TimeScale; });
    Time::SetTimeScale(sum + (1 - weights) * _defaultTimeScale);
}

// Writes unconditionally, so a time scale that other code set during the run is replaced by the
// captured one.
void TimeScalePlayableMixer::OnGraphStop(Playable&) {
    Time::SetTimeScale(_defaultTimeScale);
}

} // namespace Tessaro::TimelinePlayables
