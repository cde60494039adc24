#pragma once

#include "engine/core/asset.h"
#include "engine/core/delegate.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Velder {

/// A sound, in memory or, for a long one in the device's own form, read from its file in pieces as it plays.
/// "Sounds/match" is made from the recipe `sounds/match.sox`.
class AudioClip final : public Asset {
public:
    static constexpr int SampleRate = 44100;
    /// The device's. A mono file stays mono in memory, at half the size, and the device hears it on both sides.
    static constexpr int DeviceChannels = 2;
    /// A file in the device's own form whose samples take more bytes than this, as a piece of music, is read in pieces
    /// as it plays; the others are read whole when first played. A file cut short in place while it plays, whose
    /// pages mapped into memory would fault when read, is then heard as silence from the cut.
    static constexpr std::size_t ReadWholeBytes = 512 * 1024;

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
    /// How many frames the clip plays, each a sample a channel; reads the clip when it is not read yet.
    std::size_t Frames();
    /// Up to `count` frames from `first` on, left and right in turn, or one a frame in a mono clip: fewer, or none,
    /// where the file has been cut short since the clip was read. A clip read in pieces reads them from its file into
    /// `room`, which holds `count` frames at least; the others give their own, which last until the clip lets go of
    /// them. The mixing thread reads this way, and so may any other once the clip is read.
    std::span<const std::int16_t> FramesFrom(std::size_t first, std::size_t count, std::span<std::int16_t> room) const;
    /// 1 or 2; known once the clip is read.
    int Channels() const { return _channels; }
    bool IsRead() const { return _read; }

private:
    struct Pieces;

    /// Reads the file; false when it is missing or damaged.
    bool Read();
    void LetGo();

    /// The samples in memory, of a clip that is not read in pieces.
    std::vector<std::int16_t> _samples;
    std::unique_ptr<Pieces> _pieces;
    std::size_t _frames = 0;
    /// Where the samples are read from, again after `LetGo`; none for a clip that is silent from the start.
    std::string _file;
    /// Kept once known: a voice asks for it every frame.
    std::optional<float> _length;
    int _channels = DeviceChannels;
    bool _read = false;
};

} // namespace Velder
