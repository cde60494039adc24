#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/quaternion.h"
#include "engine/timeline/exposed_reference.h"
#include "framework/ui/timeline/base_transform_playable.h"

namespace Velder {
class CanvasGroup;
class Graphic;
} // namespace Velder

namespace Tessaro::TimelinePlayables {

// Position, rotation and scale: each clip tweens its bound transform from one value to another. A clip that has
// started overrides those before it, a finished one holds its end value, and before the first the transform keeps
// what it had when the run began, which it gets back when the run stops.

/// Moves, turns or scales from `AnimateFrom` to `AnimateTo`.
template <class V>
class TweenPlayableData : public BaseTransformPlayableData {
public:
    V AnimateFrom{};
    V AnimateTo{};
};

/// The clip asset of a tweened kind, whose reference transforms are found when the run is built.
template <class Data>
class TweenPlayableAsset : public BasePlayableAsset<Data> {
public:
    Velder::ExposedReference<Velder::Transform> TransformFrom;
    Velder::ExposedReference<Velder::Transform> TransformTo;

protected:
    void Resolve(Data& data, Velder::PlayableDirector& director) override {
        data.TransformFrom = TransformFrom.Resolve(director);
        data.TransformTo = TransformTo.Resolve(director);
    }
};

/// Combines the clips of a tweened kind, whose value is read and written by `Read` and `Write`.
template <class Data, class V>
class TweenPlayableMixer : public BaseTransformPlayableMixer {
public:
    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    void OnGraphStop(Velder::Playable& playable) override;

protected:
    /// World position, world rotation or local scale.
    virtual V Read(const Velder::Transform& transform) const = 0;
    virtual void Write(Velder::Transform& transform, V value) const = 0;
    /// With the factor limited to 0 to 1.
    virtual V Interpolate(V from, V to, float t) const = 0;

    /// The two ends of a clip, given the value captured at the start of the run.
    void ComputeAnimatedValues(Data& data, V captured) const;

    Velder::Weak<Velder::Transform> _trackBinding;
    V _defaultValue{};
};

class PositionPlayableData final : public TweenPlayableData<Velder::Vector3> {
public:
    static void Describe(Velder::TypeBuilder<PositionPlayableData>& type);
};
class PositionPlayableAsset final : public TweenPlayableAsset<PositionPlayableData> {
public:
    static void Describe(Velder::TypeBuilder<PositionPlayableAsset>& type);
};
class PositionPlayableMixer final : public TweenPlayableMixer<PositionPlayableData, Velder::Vector3> {
    Velder::Vector3 Read(const Velder::Transform& transform) const override;
    void Write(Velder::Transform& transform, Velder::Vector3 value) const override;
    Velder::Vector3 Interpolate(Velder::Vector3 from, Velder::Vector3 to, float t) const override;
};
class PositionPlayableTrack final
    : public BasePlayableTrack<PositionPlayableAsset, PositionPlayableMixer, Velder::Transform> {};

class RotationPlayableData final : public TweenPlayableData<Velder::Quaternion> {
public:
    static void Describe(Velder::TypeBuilder<RotationPlayableData>& type);
};
class RotationPlayableAsset final : public TweenPlayableAsset<RotationPlayableData> {
public:
    static void Describe(Velder::TypeBuilder<RotationPlayableAsset>& type);
};
class RotationPlayableMixer final : public TweenPlayableMixer<RotationPlayableData, Velder::Quaternion> {
    Velder::Quaternion Read(const Velder::Transform& transform) const override;
    void Write(Velder::Transform& transform, Velder::Quaternion value) const override;
    Velder::Quaternion Interpolate(Velder::Quaternion from, Velder::Quaternion to, float t) const override;
};
class RotationPlayableTrack final
    : public BasePlayableTrack<RotationPlayableAsset, RotationPlayableMixer, Velder::Transform> {};

class ScalePlayableData final : public TweenPlayableData<Velder::Vector3> {
public:
    static void Describe(Velder::TypeBuilder<ScalePlayableData>& type);
};
class ScalePlayableAsset final : public TweenPlayableAsset<ScalePlayableData> {
public:
    static void Describe(Velder::TypeBuilder<ScalePlayableAsset>& type);
};
class ScalePlayableMixer final : public TweenPlayableMixer<ScalePlayableData, Velder::Vector3> {
    Velder::Vector3 Read(const Velder::Transform& transform) const override;
    void Write(Velder::Transform& transform, Velder::Vector3 value) const override;
    Velder::Vector3 Interpolate(Velder::Vector3 from, Velder::Vector3 to, float t) const override;
};
class ScalePlayableTrack final : public BasePlayableTrack<ScalePlayableAsset, ScalePlayableMixer, Velder::Transform> {};

// Colour, opacity and time scale: the clips blend by their weights, over what the run began with.

class ColorPlayableData final : public BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<ColorPlayableData>& type);

    Velder::Color Color = Velder::Color::White;
};
class ColorPlayableAsset final : public Velder::ClipAsset<ColorPlayableData, Velder::ClipCaps::Blending> {};
class ColorPlayableMixer final : public BasePlayableMixer {
public:
    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    void OnGraphStop(Velder::Playable& playable) override;

private:
    Velder::Weak<Velder::Graphic> _trackBinding;
    Velder::Color _defaultValue;
};
class ColorPlayableTrack final : public Velder::TrackOf<ColorPlayableAsset, ColorPlayableMixer, Velder::Graphic> {};

class OpacityPlayableData final : public BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<OpacityPlayableData>& type);

    float Alpha = 1;
};
class OpacityPlayableAsset final : public BasePlayableAsset<OpacityPlayableData, Velder::ClipCaps::Blending> {};
class OpacityPlayableMixer final : public BasePlayableMixer {
public:
    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    void OnGraphStop(Velder::Playable& playable) override;

private:
    Velder::Weak<Velder::CanvasGroup> _trackBinding;
    float _defaultValue = 1;
};
class OpacityPlayableTrack final
    : public BasePlayableTrack<OpacityPlayableAsset, OpacityPlayableMixer, Velder::CanvasGroup> {};

class TimeScalePlayableData final : public BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<TimeScalePlayableData>& type);

    float TimeScale = 1;
};
class TimeScalePlayableAsset final : public Velder::ClipAsset<TimeScalePlayableData, Velder::ClipCaps::Blending> {};
/// Needs no bound object: it sets the engine's time scale, and puts back the one that the run began with.
class TimeScalePlayableMixer final : public BasePlayableMixer {
public:
    void OnGraphStart(Velder::Playable& playable) override;
    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    void OnGraphStop(Velder::Playable& playable) override;

private:
    float _defaultTimeScale = 1;
};
class TimeScalePlayableTrack final : public Velder::TrackOf<TimeScalePlayableAsset, TimeScalePlayableMixer> {};

} // namespace Tessaro::TimelinePlayables
