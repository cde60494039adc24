#include "engine/audio/audio_output.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/maths/maths.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <dlfcn.h>
#include <span>
#include <sys/mman.h>

namespace Velder::AudioOutput {
namespace {

constexpr int ChannelCount = 48;
constexpr int BufferFrames = 1024;

/// The mixer adds the channels up in floating point, which does not clip however many sound at once, and `Limit`
/// brings the sum within the device's range.
constexpr SDL_AudioFormat MixingFormat = AUDIO_F32SYS;
/// Of the sum, the loudest that reaches the device: a little below full scale.
constexpr float Ceiling = 0.9f;
/// How far the limiter's hold on a loud moment lets go with each frame after it: about a fifth of a second to let go
/// by nearly two thirds, short enough not to leave the next quiet sounds muffled, long enough not to shake a tone.
const float LetGoPerFrame = std::exp(-1.f / (0.2f * AudioClip::SampleRate));

/// A sound stopped in the middle is brought down to silence over this many frames, about a hundredth of a second,
/// where it would otherwise end in a click: a piece of music as its scene goes, a sound muted as it plays.
constexpr std::size_t CutFrames = AudioClip::SampleRate / 100;
/// The most that a channel's volume moves in a frame: from nothing to full in a hundredth of a second.
constexpr float VolumeStep = 1.f / CutFrames;
/// After which the mixer halts a channel that was cut; it asks at each of its buffers.
constexpr int CutMilliseconds = 60;

struct Channel {
    /// Keeps the samples that the mixing thread reads.
    Ref<AudioClip> clip;
    Mix_Chunk chunk{};
    /// The clip's frames, and the next of them that the mixing thread puts in the device's form.
    int clipChannels = 1;
    std::size_t frames = 0;
    std::size_t next = 0;
    /// Set by `Release` to cut it; how far the mixing thread has brought it down is its own.
    std::atomic<bool> cut = false;
    std::size_t cutFrames = 0;
    /// The volume that `Adjust` asks for, and the one that the mixing thread applies, which follows it by
    /// `VolumeStep` a frame: a sound muted, unmuted or faded by steps moves without a click.
    std::atomic<float> volume = 1;
    float heardVolume = 1;
    bool taken = false;
};

auto& channels = *new std::array<Channel, ChannelCount>;
bool isOpen = false;
/// The limiter's hold: the loudest of the sum lately, let go of by `LetGoPerFrame`. The mixing thread's alone.
float held = 0;
/// Whether the application is away, as a phone's in the background: the device then falls silent. The mixing thread
/// moves `presence` towards it by `PresenceStep` a frame, a fiftieth of a second from sound to silence, so that going
/// away and coming back make no click.
std::atomic<bool> away = false;
float presence = 1;
constexpr float PresenceStep = 50.f / AudioClip::SampleRate;

/// What the mixer reads for a clip as long as its device copy would be: pages that were never written, which the
/// system gives as zeros without holding memory for them. The mixer counts out the clip's length, its end and its
/// loops on it as on real samples, and `Convert` puts the clip's own samples in their place. A larger mapping
/// replaces a smaller one, which stays for a channel that still plays from it.
const Uint8* Silence(std::size_t bytes) {
    static const Uint8* silence = nullptr;
    static std::size_t silenceBytes = 0;
    if (bytes > silenceBytes) {
        constexpr std::size_t kMinute = std::size_t{60} * AudioClip::SampleRate * AudioClip::DeviceChannels * 2;
        const std::size_t size = (bytes / kMinute + 1) * kMinute;
        void* const pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (pages == MAP_FAILED) {
            return nullptr;
        }
        silence = static_cast<const Uint8*>(pages);
        silenceBytes = size;
    }
    return silence;
}

/// On the mixing thread, before the channel's panning: the clip's samples in the mixer's form at the channel's
/// volume, a mono clip's on both sides.
void Convert(int, void* stream, int bytes, void* data) {
    constexpr float Scale = 1.f / 32768;
    constexpr std::array<std::int16_t, 2> Quiet{};
    // What a clip read from its file in pieces reads into; the mixing thread's alone.
    static std::array<std::int16_t, BufferFrames * AudioClip::DeviceChannels> room;
    auto& channel = *static_cast<Channel*>(data);
    auto* frames = static_cast<float*>(stream);
    const auto count = static_cast<std::size_t>(bytes) / (AudioClip::DeviceChannels * sizeof(float));
    const auto clipChannels = static_cast<std::size_t>(channel.clipChannels);
    const bool cut = channel.cut.load(std::memory_order_acquire);
    const float volume = channel.volume.load(std::memory_order_relaxed);
    for (std::size_t frame = 0; frame < count;) {
        // Each piece ends at the buffer's end or the clip's, where a loop starts again.
        const std::size_t piece = std::min({count - frame, channel.frames - channel.next, std::size_t{BufferFrames}});
        // A file cut short in place while it plays gives fewer frames, and is heard as silence from the cut.
        const std::span<const std::int16_t> read = channel.clip->FramesFrom(channel.next, piece, room);
        for (std::size_t at = 0; at < piece; ++at, ++frame) {
            const std::int16_t* from = (at + 1) * clipChannels <= read.size() ? &read[at * clipChannels] : Quiet.data();
            channel.heardVolume += std::clamp(volume - channel.heardVolume, -VolumeStep, VolumeStep);
            float gain = Scale * channel.heardVolume;
            if (cut) {
                gain *= channel.cutFrames < CutFrames ? 1 - static_cast<float>(channel.cutFrames++) / CutFrames : 0;
            }
            frames[2 * frame] = from[0] * gain;
            frames[2 * frame + 1] = from[clipChannels - 1] * gain;
            // The mixer hands a loop's end and its start over in separate calls, so the count turns with it.
            if (++channel.next == channel.frames) {
                channel.next = 0;
            }
        }
    }
}

/// On the mixing thread, once every channel is added: a sum above `Ceiling` is brought down to it at once, and the
/// hold on it lets go slowly, so that a crowd of sounds is heard a little softer rather than broken up. Then the
/// whole fades with the application's presence.
void Finish(void*, Uint8* stream, int bytes) {
    auto* frames = reinterpret_cast<float*>(stream);
    const auto count = static_cast<std::size_t>(bytes) / (AudioClip::DeviceChannels * sizeof(float));
    const float wanted = away.load(std::memory_order_relaxed) ? 0 : 1;
    for (std::size_t frame = 0; frame < count; ++frame) {
        float& left = frames[2 * frame];
        float& right = frames[2 * frame + 1];
        held = std::max({std::abs(left), std::abs(right), held * LetGoPerFrame});
        presence =
            presence < wanted ? std::min(wanted, presence + PresenceStep) : std::max(wanted, presence - PresenceStep);
        const float gain = (held > Ceiling ? Ceiling / held : 1) * presence;
        left *= gain;
        right *= gain;
    }
}

void OnApplicationPaused(bool paused) {
    away.store(paused, std::memory_order_relaxed);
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
        // The mixing thread runs from the moment the device opens, and reads these from then on.
        held = 0;
        away = Application::IsPaused();
        presence = away ? 0 : 1;
        isOpen = Mix_OpenAudioDevice(AudioClip::SampleRate, MixingFormat, AudioClip::DeviceChannels, BufferFrames,
                                     nullptr, 0) == 0;
        if (isOpen) {
            Mix_AllocateChannels(ChannelCount);
            Mix_SetPostMix(&Finish, nullptr);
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
    for (int index = 0; isOpen && clip->Frames() > 0 && index < ChannelCount; ++index) {
        Channel& channel = channels[index];
        if (channel.taken || Mix_Playing(index)) {
            continue;
        }
        const std::size_t frames = clip->Frames();
        const std::size_t bytes = frames * AudioClip::DeviceChannels * sizeof(float);
        const Uint8* source = Silence(bytes);
        // The mixer forgets a channel's effects when its chunk ends, so each playing registers again, ahead of the
        // panning that `Adjust` adds.
        if (!source || !Mix_RegisterEffect(index, &Convert, nullptr, &channel)) {
            return NoChannel;
        }
        channel.clipChannels = clip->Channels();
        channel.frames = frames;
        channel.next = 0;
        channel.cut = false;
        channel.cutFrames = 0;
        channel.volume = channel.heardVolume = Maths::Clamp01(volume);
        Mix_Volume(index, MIX_MAX_VOLUME);
        channel.clip = clip;
        channel.taken = true;
        // The mixer only reads the samples, whatever its type says.
        channel.chunk = {
            .abuf = const_cast<Uint8*>(source), .alen = static_cast<Uint32>(bytes), .volume = MIX_MAX_VOLUME};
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
    channels[channel].volume.store(Maths::Clamp01(volume), std::memory_order_relaxed);
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
    paused ? Mix_Pause(channel) : Mix_Resume(channel);
}

void Release(int channel, bool cut) {
    if (channel == NoChannel) {
        return;
    }
    channels[channel].taken = false;
    if (isOpen && cut) {
        channels[channel].cut.store(true, std::memory_order_release);
        Mix_ExpireChannel(channel, CutMilliseconds);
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
