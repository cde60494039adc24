/*
 * Types a text into the label of its entity at a steady rate, with a sound for characters that are
 * not silent. PlayText stores the text and starts the Play routine, which asks TypedText for one
 * token at a time and sets the label to what has been typed so far. Stop ends the routine from
 * outside as well as from its own last line, and swaps the label to the whole text. The stored
 * text and the routine handle are the state they share: Stop empties the first, so a later start
 * reads the label instead.
 */
#include "game/meta/cutscenes/dialogue/ui_typewriter_effect.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/manager/named_sounds.h"
#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/cutscenes/dialogue/typed_text.h"

using namespace Velder;
using enum TypedText::TokenType;

void UITypewriterEffect::Describe(TypeBuilder<UITypewriterEffect>& type) {
    type.Field("rightToLeft", &UITypewriterEffect::rightToLeft);
    type.Field("charactersPerSecond", &UITypewriterEffect::charactersPerSecond);
    type.Field("audioClip", &UITypewriterEffect::audioClip);
    type.Field("alternateAudioClips", &UITypewriterEffect::alternateAudioClips);
    type.Field("audioSource", &UITypewriterEffect::audioSource);
    type.Field("interruptAudioClip", &UITypewriterEffect::interruptAudioClip);
    type.Field("silentCharacters", &UITypewriterEffect::silentCharacters);
    type.Field("fullPauseDuration", &UITypewriterEffect::fullPauseDuration);
    type.Field("quarterPauseDuration", &UITypewriterEffect::quarterPauseDuration);
    type.Field("removeDuplicateTypewriterEffects", &UITypewriterEffect::removeDuplicateTypewriterEffects);
    type.Field("waitOneFrameBeforeStarting", &UITypewriterEffect::waitOneFrameBeforeStarting);
    type.Field("onBegin", &UITypewriterEffect::onBegin);
    type.Field("onCharacter", &UITypewriterEffect::onCharacter);
    type.Field("onEnd", &UITypewriterEffect::onEnd);
}
VELDER_REGISTER(UITypewriterEffect);

void UITypewriterEffect::Awake() {
    _control = GetComponent<Label>();
    if (removeDuplicateTypewriterEffects) {
        const std::vector<Ref<UITypewriterEffect>> all = GetComponents<UITypewriterEffect>();
        // The first effect in the entity's list stays, which need not be the one whose Awake is
        // running.
        for (std::size_t i = 1; i < all.size(); ++i) {
            Destroy(all[i]);
        }
    }
    if (!audioSource) {
        audioSource = GetComponent<AudioSource>();
    }
    // A source is added only when there is a clip to play, so a silent typewriter leaves its
    // entity as it was.
    if (!audioSource && (audioClip || !alternateAudioClips.empty())) {
        audioSource = Entity()->AddComponent<AudioSource>();
        audioSource->SetPan(0);
    }
}

void UITypewriterEffect::PlayText(const std::string& text) {
    _original = text;
    StartTypewriterCoroutine();
}

void UITypewriterEffect::StartTypewriterCoroutine() {
    // Stops the old routine through its handle, because Stop() would raise onEnd and discard the
    // text that PlayText has just stored.
    std::exchange(_typewriterCoroutine, nullptr).Stop();
    _typewriterCoroutine = StartRoutine(Play());
}

void UITypewriterEffect::Stop() {
    // Has to be asked before the routine is stopped. When nothing runs, as in OnDisable after the
    // text has ended, no onEnd is raised.
    if (IsPlaying()) {
        onEnd.Raise();
    }
    _typewriterCoroutine.Stop();
    // Taking the text out makes a second Stop leave the label alone. The codes are stripped
    // because the stored text still contains them.
    if (const std::optional<std::string> text = std::exchange(_original, std::nullopt); text && _control) {
        _control->SetText(TypedText::StripRPGMakerCodes(*text));
    }
}

bool UITypewriterEffect::IsSilentCharacter(const std::string& character) const {
    return !silentCharacters.empty() && silentCharacters.find(character) != std::string::npos;
}

Routine UITypewriterEffect::WaitUntil(float time) {
    // The frame limit ends the wait even if the clock stands still. At 60 frames a second, 999
    // frames are about 16.7 seconds.
    for (int frame = 0; frame < kMaxWaitFrames && Time::Now() < time; ++frame) {
        co_yield NextFrame{};
    }
}

Routine UITypewriterEffect::Play() {
    // A rate of 0 must not get past this point, since the delay below divides by it.
    if (!_control || charactersPerSecond <= 0) {
        Stop();
        co_return;
    }
    // The label is read after this frame, so a text set on it in the meantime is the one typed.
    if (waitOneFrameBeforeStarting) {
        co_yield NextFrame{};
    }
    if (audioSource) {
        audioSource->SetClip(audioClip);
    }
    onBegin.Raise();
    _paused = false;
    const float delay = 1 / charactersPerSecond;
    float lastTime = Time::Now();
    float elapsed = 0;
    int charactersTyped = 0;
    // Storing the label's own text lets Stop show it in full later.
    _original = _original.value_or(_control->Text());
    TypedText text(*_original, rightToLeft, fullPauseDuration, quarterPauseDuration);
    while (!text.IsFinished()) {
        if (!_paused) {
            // Time spent paused is not added, because lastTime moves on with each pass while
            // elapsed stands still. At 50 characters a second, an elapsed 0.05 seconds gives a
            // goal of 2.5, so typing goes on until three characters are out.
            elapsed += Time::Now() - lastTime;
            const float goal = elapsed * charactersPerSecond;
            // A tag or a code that follows a character belongs to the same step.
            for (bool isCodeNext = false; (charactersTyped < goal || isCodeNext) && !text.IsFinished();
                 isCodeNext = text.IsCodeNext()) {
                const TypedText::Token token = text.TypeNext();
                if (token.tokenType == Character) {
                    if (!IsSilentCharacter(token.character)) {
                        PlayCharacterAudio();
                    }
                    onCharacter.Raise();
                    ++charactersTyped;
                } else if (token.tokenType == TypedText::TokenType::Pause) {
                    // The label is brought up to date first, or the characters typed in this step
                    // would stay hidden during the pause. The pause adds nothing to elapsed, as
                    // lastTime is taken again after the loop, so no burst of characters follows
                    // it.
                    _control->SetText(text.GetCurrentText());
                    _paused = true;
                    co_yield WaitUntil(Time::Now() + token.duration);
                    _paused = false;
                }
            }
        }
        _control->SetText(text.GetCurrentText());
        // Taken before the wait, so that the wait itself counts towards the next step.
        lastTime = Time::Now();
        co_yield WaitUntil(lastTime + delay);
    }
    Stop();
}

void UITypewriterEffect::PlayCharacterAudio() {
    // The typing is one of the game's sound effects and keeps quiet while the player has them switched off.
    if (!audioClip || !audioSource || NamedSounds::IsMuted() || (audioSource->IsPlaying() && !interruptAudioClip)) {
        return;
    }
    // The main clip takes part in the draw: with two alternates, 0 and 1 pick one of them and 2
    // picks audioClip. Without alternates the clip set in Play stays.
    if (const int alternates = static_cast<int>(alternateAudioClips.size()); alternates > 0) {
        const int drawn = Random::SoundChoice(alternates + 1);
        audioSource->SetClip(drawn < alternates ? alternateAudioClips[drawn] : audioClip);
    }
    audioSource->Stop();
    audioSource->Play();
}
