#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Velder {

class AudioClip;

/// One playing of a clip. It runs on real time, with a device or without, and nobody needs to hold it.
class Voice final : public Object {
public:
    struct Settings {
        float volume = 1;
        /// From -1, left, to 1.
        float pan = 0;
        bool loop = false;
        float delay = 0;
    };

    static Ref<Voice> Start(const Ref<AudioClip>& clip, const Settings& settings);
    /// Raised for each voice that is started.
    static Event<const Ref<Voice>&>& Started();

    const Ref<AudioClip>& Clip() const { return _clip; }
    /// Also while it waits or is paused.
    bool IsPlaying() const { return !_stopped; }
    /// Whether it sounds, or waits for its delay: false once it has stopped, and for a voice that found every channel
    /// of the device taken, which runs its time in silence. Without a device every voice runs in silence, and counts.
    bool IsHeardOrScheduled() const;
    float Volume() const { return _settings.volume; }
    void SetVolume(float volume);
    void SetPan(float pan);
    void SetPaused(bool paused);
    void Stop();

    /// For the engine: moves on by one frame.
    void Advance(float step);

private:
    void Sound();
    void UpdateChannel() const;

    Ref<AudioClip> _clip;
    Settings _settings;
    float _time = 0;
    int _channel = -1;
    bool _paused = false;
    bool _stopped = false;
};

} // namespace Velder
