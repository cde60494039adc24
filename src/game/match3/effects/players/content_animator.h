#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class AnimationClip;
class AnimationPlayer;
} // namespace Velder

/// Plays the clips of a board object by logical name. A name that its template does not map does nothing, unless
/// the animation player beside it holds a clip of that name.
class ContentAnimator final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ContentAnimator>& type);

    void Play(const std::string& clip_name);
    /// Plays at once; a routine yields the result.
    Velder::WaitUntil PlayAndWait(const std::string& clip_name);
    void Stop(const std::string& clip_name);
    bool IsPlaying(const std::string& clip_name) const;
    bool IsPlaying() const;
    /// Lets a looping clip finish its cycle, then stops it.
    void Complete(const std::string& clip_name);
    /// Plays once no clip does.
    void CompleteAndPlay(const std::string& clip_name);

    /// The template's clip of a logical name, or none.
    Velder::Ref<Velder::AnimationClip> operator[](const std::string& name) const { return clips.GetOr(name); }

    /// Hands `clips` to the player.
    void PutAnimations();
    /// The names that the components beside it may ask for, sorted.
    std::vector<std::string> GetClipNames() const;

    Velder::OrderedMap<std::string, Velder::Ref<Velder::AnimationClip>> clips;
    /// Keeps the current clip running while the game is frozen.
    bool ignoreTimeScale = false;
    std::string current_clip;

private:
    void OnAdded() override;
    void Awake() override;
    void Update() override;
    Velder::Routine FinishCycle(std::string clip_name);
    Velder::Routine PlayWhenIdle(std::string clip_name);

    /// The player's name for a logical one.
    std::string Resolve(const std::string& clip_name) const;

    Velder::Ref<Velder::AnimationPlayer> _anim;
    /// From logical names to the names under which the player holds the clips.
    Velder::OrderedMap<std::string, std::string> _clips;
};
