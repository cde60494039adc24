#pragma once

#include "engine/core/asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velder {

/// A sound in memory. "Sounds/match" is made from the recipe `sounds/match.sox`.
class AudioClip final : public Asset {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    /// Its file is read when the clip is first played or measured: a game names far more sounds than one scene
    /// plays, and a piece of music takes megabytes. A damaged file is logged then and gives a silent clip.
    static Ref<AudioClip> FromFile(const std::string& path);

    float Length() { return static_cast<float>(Samples().size()) / (SampleRate * Channels); }
    /// Left and right in turn.
    const std::vector<std::int16_t>& Samples();

private:
    std::vector<std::int16_t> _samples;
    /// The file that is still to be read.
    std::string _file;
};

} // namespace Velder
