#pragma once

#include "engine/scene/component.h"

namespace Velder {

class Voice;

/// Plays a playlist of the `SoundTable` round and round while it is enabled, fading in as it starts.
class PlaylistController final : public Component {
public:
    static void Describe(TypeBuilder<PlaylistController>& type);

    /// Of the enabled controllers.
    static int Count();
    static void StopAll();
    /// Starts again those that `StopAll` stopped.
    static void ResumeAll();
    /// It also holds for controllers that are made later.
    static void SetAllMuted(bool muted);
    static bool AreAllMuted();

    void Play(const std::string& playlist);
    void Stop();
    bool IsPlaying() const { return static_cast<bool>(_voice); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void StartTrack();
    void ApplyVolume();

    std::string _playlist;
    float _volume = 0.5f;
    Ref<Voice> _voice;
    std::size_t _track = 0;
    float _fade = 0;
    bool _interrupted = false;
};

} // namespace Velder
