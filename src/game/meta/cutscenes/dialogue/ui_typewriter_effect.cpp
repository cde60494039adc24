#include "game/meta/cutscenes/dialogue/ui_typewriter_effect.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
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
        for (std::size_t i = 1; i < all.size(); ++i) {
            Destroy(all[i]);
        }
    }
    if (!audioSource && (audioClip || !alternateAudioClips.empty())) {
        audioSource = Entity()->GetOrAddComponent<AudioSource>();
    }
}

void UITypewriterEffect::PlayText(const std::string& text) {
    _original = text;
    StartTypewriterCoroutine();
}

void UITypewriterEffect::StartTypewriterCoroutine() {
    std::exchange(_typewriterCoroutine, nullptr).Stop();
    _typewriterCoroutine = StartRoutine(Play());
}

void UITypewriterEffect::Stop() {
    const bool wasPlaying = IsPlaying();
    _typewriterCoroutine.Stop();
    if (const std::optional<std::string> text = std::exchange(_original, std::nullopt); text && _control) {
        _control->SetText(TypedText::StripRPGMakerCodes(*text));
    }
    if (wasPlaying) {
        onEnd.Raise();
    }
}

Routine UITypewriterEffect::Play() {
    if (!_control || charactersPerSecond <= 0) {
        Stop();
        co_return;
    }
    if (waitOneFrameBeforeStarting) {
        co_yield NextFrame{};
    }
    onBegin.Raise();
    _paused = false;
    _original = _original.value_or(_control->Text());

    TypedText text(*_original, rightToLeft);
    float lastTime = Time::Now();
    float charactersDue = 0;
    while (!text.IsFinished()) {
        charactersDue += _paused ? 0 : (Time::Now() - lastTime) * charactersPerSecond;
        // A tag or a code that follows a character belongs to the same step.
        for (bool typing = !_paused && charactersDue > 0; typing && !text.IsFinished();
             typing = charactersDue > 0 || text.IsCodeNext()) {
            const TypedText::Token token = text.TypeNext();
            if (token.tokenType == Character) {
                --charactersDue;
                if (silentCharacters.find(token.code) == std::string::npos) {
                    PlayCharacterAudio();
                }
                onCharacter.Raise();
            } else if (token.tokenType == FullPause || token.tokenType == QuarterPause) {
                _control->SetText(text.GetCurrentText());
                co_yield WaitSeconds(token.tokenType == FullPause ? fullPauseDuration : quarterPauseDuration);
            }
        }
        _control->SetText(text.GetCurrentText());
        lastTime = Time::Now();
        co_yield WaitSeconds(1 / charactersPerSecond);
    }
    Stop();
}

void UITypewriterEffect::PlayCharacterAudio() {
    if (!audioClip || !audioSource || (audioSource->IsPlaying() && !interruptAudioClip)) {
        return;
    }
    const int alternates = static_cast<int>(alternateAudioClips.size());
    const int drawn = alternates > 0 ? Random::Range(0, alternates + 1) : 0;
    audioSource->Stop();
    audioSource->SetClip(drawn < alternates ? alternateAudioClips[drawn] : audioClip);
    audioSource->Play();
}
