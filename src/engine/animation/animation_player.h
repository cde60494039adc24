#pragma once

#include "engine/animation/clip/animation_clip.h"
#include "engine/animation/clip/pose.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace Velder {

/// One clip of a player, and how far it has played.
class AnimationState final : public Object {
public:
    float Length() const { return clip->Length(); }

    Ref<AnimationClip> clip;
    /// It keeps rising through loops.
    float time = 0;
    float speed = 1;
    WrapMode wrap = WrapMode::Once;
    /// The player's `Play` and `CrossFade` set it. The player's clock moves a clip only from one of them: a state
    /// set playing by hand is shown by `Sample` alone.
    bool playing = false;
    float weight = 0;
    /// Weight a second; negative while it fades out.
    float fadeRate = 0;
};

/// Plays named clips on its entity. A clip counts as playing from the moment of the call. Disabling the player only
/// halts its clock; deactivating its entity stops the clips.
class AnimationPlayer final : public Component {
public:
    static void Describe(TypeBuilder<AnimationPlayer>& type);

    const Ref<AnimationClip>& DefaultClip() const { return _clip; }
    void SetDefaultClip(const Ref<AnimationClip>& clip);
    /// The name under which `State` finds the default clip; empty without one.
    std::string DefaultClipName() const;
    void AddClip(const Ref<AnimationClip>& clip, const std::string& name);
    /// These two are empty for an unknown name.
    Ref<AnimationClip> GetClip(const std::string& name) const;
    Ref<AnimationState> State(const std::string& name) const;

    /// Stops the other clips; one that already plays goes on. False for an unknown name.
    bool Play(const std::string& name);
    bool Play();
    void CrossFade(const std::string& name, float seconds = 0.3f);
    /// Stopping also rewinds, and leaves the entity as it is.
    void Stop(const std::string& name);
    void Stop();
    void Rewind(const std::string& name);
    void Rewind();
    bool IsPlaying(const std::string& name) const;
    bool IsPlaying() const;
    /// Shows the playing clips at their current times.
    void Sample();

    /// Plays the default clip when the entity becomes active.
    bool autoPlay = false;
    bool unscaledTime = false;

    /// For the engine: moves on by one frame.
    void Animate();

private:
    void OnEnable() override;
    void OnDeactivated() override;
    const OrderedMap<std::string, Ref<AnimationState>>& States() const;

    Ref<AnimationClip> _clip;
    OrderedMap<std::string, Ref<AnimationClip>> _clips;
    mutable OrderedMap<std::string, Ref<AnimationState>> _states;
    Pose _pose;
    bool _autoPlayed = false;
    /// Whether a clip has started since the clock last found none playing: most players wait, and the clock then
    /// looks no further.
    bool _clockRuns = false;
};

} // namespace Velder
