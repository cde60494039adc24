#pragma once

#include "engine/scene/bound_event.h"
#include "engine/scene/velder_behaviour.h"

#include <optional>

namespace Velder {
class AudioClip;
class AudioSource;
class Label;
}

/// Reveals the text of the label on its entity a character at a time. See `TypedText` for the codes.
class UITypewriterEffect final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UITypewriterEffect>& type);

    /// Replaces a running text without `onEnd`.
    void PlayText(const std::string& text);
    /// Types the stored text, or else the label's.
    void StartTypewriterCoroutine();
    /// Shows the whole text.
    void Stop();
    void Pause() { _paused = true; }
    void Unpause() { _paused = false; }
    bool IsPlaying() const { return _typewriterCoroutine.IsRunning(); }

    bool rightToLeft = false;
    /// At 0 or less the text shows at once.
    float charactersPerSecond = 50;
    Velder::Ref<Velder::AudioClip> audioClip;
    std::vector<Velder::Ref<Velder::AudioClip>> alternateAudioClips;
    Velder::Ref<Velder::AudioSource> audioSource;
    /// Whether a character's sound cuts off the one before, rather than being dropped.
    bool interruptAudioClip = false;
    std::string silentCharacters;
    float fullPauseDuration = 1;
    float quarterPauseDuration = 0.25f;
    bool removeDuplicateTypewriterEffects = true;
    bool waitOneFrameBeforeStarting = false;
    Velder::BoundEvent<> onBegin;
    Velder::BoundEvent<> onCharacter;
    Velder::BoundEvent<> onEnd;

private:
    void Awake() override;
    void OnDisable() override { Stop(); }
    /// A wait ends after this many frames, whether its time has come or not.
    static constexpr int kMaxWaitFrames = 999;

    Velder::Routine Play();
    Velder::Routine WaitUntil(float time);
    bool IsSilentCharacter(const std::string& character) const;
    void PlayCharacterAudio();

    Velder::Ref<Velder::Label> _control;
    std::optional<std::string> _original;
    Velder::RoutineHandle _typewriterCoroutine;
    bool _paused = false;
};
