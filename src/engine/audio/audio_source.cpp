/*
 * Starts voices for a component's clip and its one-shots, and keeps each with its own volume scale
 * so that later volume and pan changes reach it. The clip's voice is also held apart, so that
 * replaying or changing the clip stops it without touching the one-shots.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"
#include "engine/core/reflection/type_builder.h"

#include <algorithm>

namespace Velder {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Property("clip", &AudioSource::Clip, &AudioSource::SetClip);
    type.Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);
    type.Property("pan", &AudioSource::Pan, &AudioSource::SetPan);
    type.Field("loop", &AudioSource::loop);
    type.Field("autoPlay", &AudioSource::autoPlay);
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
}
VELDER_REGISTER(AudioSource);

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
    // Setting the same clip again leaves it playing; a new one waits for `Play`.
    if (clip != _clip && _clipVoice) {
        _clipVoice->Stop();
    }
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    _volume = Maths::Clamp01(volume);
    for (const Playing& playing : _voices) {
        // At volume 0.5, a one-shot scaled by 0.4 is set to 0.2.
        playing.voice->SetVolume(_volume * playing.volumeScale);
    }
}

void AudioSource::SetPan(float pan) {
    _pan = Maths::Clamp(pan, -1.f, 1.f);
    for (const Playing& playing : _voices) {
        playing.voice->SetPan(_pan);
    }
}

void AudioSource::Play() {
    if (_clipVoice) {
        _clipVoice->Stop();
    }
    // `loop` is read here alone, so changing it mid-play waits for the next `Play`. Null when
    // nothing could start.
    _clipVoice = StartVoice(_clip, 1, loop);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    StartVoice(clip, volumeScale, false);
}

void AudioSource::Stop() {
    for (const Playing& playing : _voices) {
        playing.voice->Stop();
    }
}

bool AudioSource::IsPlaying() const {
    // Ended voices stay listed until the next start, so each is asked.
    return std::ranges::any_of(_voices, [](const Playing& playing) { return playing.voice->IsPlaying(); });
}

Ref<Voice> AudioSource::StartVoice(const Ref<AudioClip>& clip, float volumeScale, bool looped) {
    if (!clip || !IsEnabled() || !Entity()->IsActiveInHierarchy()) {
        return nullptr;
    }
    const Ref<Voice> voice = Voice::Start(clip, {.volume = _volume * volumeScale, .pan = _pan, .loop = looped});
    // Dropping ended voices at each start keeps repeated one-shots from piling up.
    std::erase_if(_voices, [](const Playing& playing) { return !playing.voice->IsPlaying(); });
    _voices.push_back({voice, volumeScale});
    return voice;
}

void AudioSource::OnEnable() {
    if (autoPlay) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace Velder
