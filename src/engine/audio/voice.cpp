#include "engine/audio/voice.h"

#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/time.h"
#include "engine/scene/frame_loop.h"

#include <algorithm>

namespace Velder {
namespace {

auto& voices = *new std::vector<Ref<Voice>>;

bool IsPlayed(const AudioClip& clip) {
    return std::ranges::any_of(
        voices, [&](const Ref<Voice>& voice) { return voice->IsPlaying() && voice->Clip().Get() == &clip; });
}

/// Whether the device still sounds a clip that no voice plays any more: one cut as its scene went, which fades out
/// for a moment, or one that plays out its end.
bool fadingOut = false;

bool IsHeardOrFadingOut(const AudioClip& clip) {
    // The mixing thread halts a faded channel whenever it comes to it, so the device is asked once: asked again, it
    // could answer that the clip fell silent after the first answer had kept it, and nothing would look again.
    const bool sounding = AudioOutput::IsSounding(clip);
    const bool played = IsPlayed(clip);
    fadingOut = fadingOut || (sounding && !played);
    return sounding || played;
}

/// A scene's sounds leave memory with it, as its pictures leave the device: a piece of music takes megabytes, and
/// the next scene plays its own. What still sounds across the change stays, and what the device still fades out
/// leaves once it is silent.
void LetGoOfSilentClipsAfterASceneChange() {
    static int lastChange = -1;
    if (const int change = SceneManager::SceneChangeFrame(); change != lastChange || fadingOut) {
        lastChange = change;
        fadingOut = false;
        AudioClip::LetGoOfLoaded(&IsHeardOrFadingOut);
    }
}

void AdvanceAll() {
    for (const Ref<Voice>& voice : voices) {
        voice->Advance(Time::UnscaledDeltaTime());
    }
    std::erase_if(voices, [](const Ref<Voice>& voice) { return !voice->IsPlaying(); });
    LetGoOfSilentClipsAfterASceneChange();
}

[[maybe_unused]] const bool hooked = (FrameLoop::On(FramePhase::Layout).Add(&AdvanceAll), true);

} // namespace

Ref<Voice> Voice::Start(const Ref<AudioClip>& clip, const Settings& settings) {
    if (!clip) {
        throw ArgumentException("A voice needs a clip");
    }
    const Ref<Voice> voice = Make<Voice>();
    voice->_clip = clip;
    voice->_settings = settings;
    if (settings.delay > 0) {
        voice->_time = -settings.delay;
    } else {
        voice->Sound();
    }
    voices.push_back(voice);
    Started().Raise(voice);
    return voice;
}

Event<const Ref<Voice>&>& Voice::Started() {
    static auto& started = *new Event<const Ref<Voice>&>;
    return started;
}

bool Voice::IsHeardOrScheduled() const {
    return !_stopped && (_time < 0 || _channel != AudioOutput::NoChannel || !AudioOutput::IsOpen());
}

void Voice::SetVolume(float volume) {
    _settings.volume = volume;
    UpdateChannel();
}

void Voice::SetPan(float pan) {
    _settings.pan = pan;
    UpdateChannel();
}

void Voice::SetPaused(bool paused) {
    _paused = paused;
    UpdateChannel();
}

void Voice::Stop() {
    _stopped = true;
    AudioOutput::Release(std::exchange(_channel, AudioOutput::NoChannel), true);
}

void Voice::Advance(float step) {
    if (_stopped || _paused) {
        return;
    }
    const bool wasWaiting = _time < 0;
    _time += step;
    if (wasWaiting && _time >= 0) {
        Sound();
    } else if (!_settings.loop && _time >= _clip->Length()) {
        _stopped = true;
        AudioOutput::Release(std::exchange(_channel, AudioOutput::NoChannel), false);
    }
}

void Voice::Sound() {
    _channel = AudioOutput::Start(_clip, _settings.loop, _settings.volume, _settings.pan);
}

void Voice::UpdateChannel() const {
    AudioOutput::Adjust(_channel, _settings.volume, _settings.pan, _paused);
}

} // namespace Velder
