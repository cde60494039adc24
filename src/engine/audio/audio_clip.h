#pragma once

#include "engine/core/asset.h"

#include <cstdint>
#include <vector>

namespace Velder {

/// A sound in memory. "Sounds/match" is made from the recipe `sounds/match.sox`.
class AudioClip final : public Asset {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    /// A damaged file is logged and gives a silent clip.
    static Ref<AudioClip> FromFile(const std::string& path);

    float Length() const { return static_cast<float>(samples.size()) / (SampleRate * Channels); }

    /// Left and right in turn.
    std::vector<std::int16_t> samples;
};

} // namespace Velder
