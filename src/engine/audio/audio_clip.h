#pragma once

#include "engine/core/asset.h"
#include "engine/core/delegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Velder {

/// A sound in memory. "Sounds/match" is made from the recipe `sounds/match.sox`.
class AudioClip final : public Asset {
public:
    static constexpr int SampleRate = 44100;
    /// The device's. A mono file stays mono in memory, at half the size, and the device hears it on both sides.
    static constexpr int DeviceChannels = 2;

    ~AudioClip() override;

    /// Its file is read when the clip is first played: a game names far more sounds than one scene plays, and a
    /// piece of music takes megabytes. A damaged file is logged then and gives a silent clip.
    static Ref<AudioClip> FromFile(const std::string& path);

    /// Lets go of the samples of each loaded clip that read its file and that `isHeard` does not claim; a clip
    /// played again reads its file again.
    static void LetGoOfLoaded(Delegate<bool(const AudioClip&)> isHeard);

    /// In seconds. A clip not yet read takes it from its file's header, so that a voice that plays in silence,
    /// without a device, never holds the samples.
    float Length();
    /// Left and right in turn, or one a frame in a mono clip. They last until the clip lets go of them.
    std::span<const std::int16_t> Samples();
    /// Of the frames that `Samples` gives, how many the clip's file still holds: fewer once a file that the clip maps
    /// is cut short in place, whose pages past the cut would fault when read. The mixing thread asks before each
    /// buffer that it reads.
    std::size_t FramesOnDisk() const;
    /// 1 or 2; known once the clip is read.
    int Channels() const { return _channels; }
    bool IsRead() const { return _read; }

private:
    struct Mapping;

    /// Reads the file; false when it is missing or damaged.
    bool Read();
    void LetGo();

    /// What `Samples` gives: `_decoded`, or the file's own samples, mapped where it holds them as the clip keeps
    /// them, so that a piece of music holds in memory only the pages that the mixer has reached.
    std::span<const std::int16_t> _heard;
    std::vector<std::int16_t> _decoded;
    std::unique_ptr<Mapping> _mapping;
    /// Where the samples are read from, again after `LetGo`; none for a clip that is silent from the start.
    std::string _file;
    /// Kept once known: a voice asks for it every frame.
    std::optional<float> _length;
    int _channels = DeviceChannels;
    bool _read = false;
};

} // namespace Velder
