#include "engine/audio/audio_output.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/maths/maths.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <array>
#include <dlfcn.h>

namespace Velder::AudioOutput {
namespace {

constexpr int ChannelCount = 48;
constexpr int BufferFrames = 1024;

struct Channel {
    /// Keeps the samples that the mixing thread reads.
    Ref<AudioClip> clip;
    Mix_Chunk chunk{};
    bool taken = false;
};

auto& channels = *new std::array<Channel, ChannelCount>;
bool isOpen = false;

void OnApplicationPaused(bool paused) {
    Mix_MasterVolume(paused ? 0 : MIX_MAX_VOLUME);
}

void IgnoreSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

/// The Linux sound library prints a screen of messages when a machine has no sound card. Whether there is a device
/// is said once, in the log, so its messages are silenced before SDL loads it; SDL then gets the same copy.
void SilenceSoundLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library) {
        if (auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"))) {
            setHandler(&IgnoreSoundLibraryMessage);
        }
    }
}

} // namespace

bool Open() {
    if (isOpen) {
        return true;
    }
    SilenceSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        isOpen = Mix_OpenAudioDevice(AudioClip::SampleRate, AUDIO_S16SYS, AudioClip::Channels, BufferFrames, nullptr,
                                     0) == 0;
        if (isOpen) {
            Mix_AllocateChannels(ChannelCount);
            Application::PauseChanged().Add(&OnApplicationPaused);
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Debug::Log("There is no sound device; playing in silence");
    return false;
}

bool IsOpen() {
    return isOpen;
}

void Close() {
    if (std::exchange(isOpen, false)) {
        Application::PauseChanged().Remove(&OnApplicationPaused);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int Start(const Ref<AudioClip>& clip, bool loop, float volume, float pan) {
    for (int index = 0; isOpen && !clip->Samples().empty() && index < ChannelCount; ++index) {
        Channel& channel = channels[index];
        if (channel.taken || Mix_Playing(index)) {
            continue;
        }
        channel.clip = clip;
        channel.taken = true;
        // The mixer only reads the samples, whatever its type says.
        channel.chunk = {.abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->Samples().data())),
                         .alen = static_cast<Uint32>(clip->Samples().size() * sizeof(std::int16_t)),
                         .volume = MIX_MAX_VOLUME};
        Adjust(index, volume, pan, false);
        Mix_PlayChannel(index, &channel.chunk, loop ? -1 : 0);
        return index;
    }
    return NoChannel;
}

void Adjust(int channel, float volume, float pan, bool paused) {
    if (!isOpen || channel == NoChannel) {
        return;
    }
    const auto side = [](float gain) { return static_cast<Uint8>(255 * Maths::Clamp01(gain)); };
    Mix_Volume(channel, Maths::RoundToInt(MIX_MAX_VOLUME * Maths::Clamp01(volume)));
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
    paused ? Mix_Pause(channel) : Mix_Resume(channel);
}

void Release(int channel, bool cut) {
    if (channel == NoChannel) {
        return;
    }
    channels[channel].taken = false;
    if (isOpen && cut) {
        Mix_HaltChannel(channel);
    }
}

bool IsSounding(const AudioClip& clip) {
    for (int index = 0; index < ChannelCount; ++index) {
        const Channel& channel = channels[index];
        if (channel.clip.Get() == &clip && (channel.taken || (isOpen && Mix_Playing(index)))) {
            return true;
        }
    }
    return false;
}

} // namespace Velder::AudioOutput
