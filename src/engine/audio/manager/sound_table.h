#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/ordered_map.h"
#include "engine/core/reflection/type.h"

namespace Velder {

/// The game's named sounds and playlists: the resource "Audio/SoundTable".
class SoundTable final : public Asset {
public:
    static void Describe(TypeBuilder<SoundTable>& type);

    /// An empty table when the resource is missing.
    static Ref<SoundTable> Main();

    /// One of a sound's clips is drawn each time.
    OrderedMap<std::string, std::vector<Ref<AudioClip>>> sounds;
    OrderedMap<std::string, std::vector<Ref<AudioClip>>> playlists;
};

} // namespace Velder
