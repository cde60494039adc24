/*
 * Plays the tracks of a playlist one after another through a single voice at a time, moving on
 * from `Update` when that voice has ended. Enabled controllers list themselves, which lets the
 * static methods stop, resume or mute them together. Muting only sets the volume to 0, so the
 * tracks keep advancing in silence.
 */
#include "engine/audio/manager/playlist_controller.h"

#include "engine/audio/manager/sound_table.h"
#include "engine/audio/voice.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"

namespace Velder {
namespace {

constexpr float FadeSeconds = 1;

auto& enabledControllers = *new std::vector<PlaylistController*>;
bool allMuted = false;

} // namespace

void PlaylistController::Describe(TypeBuilder<PlaylistController>& type) {
    type.Field("playlist", &PlaylistController::_playlist);
    type.Field("volume", &PlaylistController::_volume);
}
VELDER_REGISTER(PlaylistController);

int PlaylistController::Count() {
    return static_cast<int>(enabledControllers.size());
}

void PlaylistController::StopAll() {
    for (PlaylistController* controller : enabledControllers) {
        // Read before `Stop`, which clears the mark. A mark already set is kept, so a second
        // `StopAll` does not lose what the first one interrupted.
        const bool interrupted = controller->_interrupted || controller->IsPlaying();
        controller->Stop();
        controller->_interrupted = interrupted;
    }
}

void PlaylistController::ResumeAll() {
    for (PlaylistController* controller : enabledControllers) {
        if (controller->_interrupted) {
            controller->Play(controller->_playlist);
        }
    }
}

void PlaylistController::SetAllMuted(bool muted) {
    allMuted = muted;
    for (PlaylistController* controller : enabledControllers) {
        controller->ApplyVolume();
    }
}

bool PlaylistController::AreAllMuted() {
    return allMuted;
}

void PlaylistController::Play(const std::string& playlist) {
    Stop();
    _playlist = playlist;
    _track = 0;
    _fade = 0;
    // While disabled only the name is kept, and `OnEnable` plays it from the first track.
    if (IsActiveAndEnabled() && !playlist.empty()) {
        StartTrack();
    }
}

void PlaylistController::Stop() {
    _interrupted = false;
    // An empty handle keeps `Update` from taking the stopped voice for a finished track and
    // starting the next.
    if (const Ref<Voice> voice = std::exchange(_voice, nullptr)) {
        voice->Stop();
    }
}

void PlaylistController::OnEnable() {
    enabledControllers.push_back(this);
    Play(_playlist);
}

void PlaylistController::OnDisable() {
    std::erase(enabledControllers, this);
    Stop();
}

void PlaylistController::Update() {
    if (_voice && !_voice->IsPlaying()) {
        ++_track;
        StartTrack();
    }
    // Only `Play` resets the fade, so later tracks start at full `_volume`. A frame of 0.25 s adds
    // 0.25, which at volume 0.5 gives 0.125.
    if (_fade < 1) {
        _fade = Maths::Clamp01(_fade + Time::UnscaledDeltaTime() / FadeSeconds);
        ApplyVolume();
    }
}

void PlaylistController::StartTrack() {
    const std::vector<Ref<AudioClip>> tracks = SoundTable::Main()->playlists.GetOr(_playlist);
    if (tracks.empty()) {
        Debug::LogError("There is no playlist named " + _playlist);
        return;
    }
    // `_track` only counts up and the remainder wraps it: with 3 tracks, 3 gives the first again.
    // A lone track loops inside its voice instead.
    _voice = Voice::Start(tracks[_track % tracks.size()], {.volume = 0, .loop = tracks.size() == 1});
    ApplyVolume();
}

void PlaylistController::ApplyVolume() {
    if (_voice) {
        _voice->SetVolume(allMuted ? 0 : _volume * _fade);
    }
}

} // namespace Velder
