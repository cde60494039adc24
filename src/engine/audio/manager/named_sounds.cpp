/*
 * Starts a randomly drawn clip for a name and remembers its voice under that name, so that it can
 * be stopped by name or together with all others on muting. A condition, while set, decides the
 * muting; otherwise the preference does. Each answer of the condition is kept in the preference,
 * which takes over when the condition goes.
 */
#include "engine/audio/manager/named_sounds.h"

#include "engine/audio/manager/sound_table.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"

#include <optional>

namespace Velder::NamedSounds {
namespace {

struct Instance {
    std::string name;
    Ref<Voice> voice;
};

constexpr const char* kMutedPreference = "soundEffectsMuted";

auto& instances = *new std::vector<Instance>;
/// Read from the preferences on first use.
std::optional<bool> isMuted;
auto& muteWhile = *new Delegate<bool()>;

bool LastKept() {
    if (!isMuted) {
        isMuted = Preferences::GetInt(kMutedPreference) != 0;
    }
    return *isMuted;
}

void Keep(bool muted) {
    // Asking first also loads the stored value, and `IsMuted` comes here on every `Play` under a
    // condition, so only a change is written.
    if (LastKept() != muted) {
        isMuted = muted;
        Preferences::SetInt(kMutedPreference, muted ? 1 : 0);
    }
}

} // namespace

Ref<Voice> Play(const std::string& name, float volume, float delay) {
    const std::vector<Ref<AudioClip>> clips = SoundTable::Main()->sounds.GetOr(name);
    if (IsMuted() || clips.empty()) {
        return nullptr;
    }
    const int choice = Random::SoundChoice(static_cast<int>(clips.size()));
    const Ref<Voice> voice = Voice::Start(clips[choice], {.volume = volume, .delay = delay});
    // Ended instances leave the list only here, so between plays it may still hold some.
    std::erase_if(instances, [](const Instance& instance) { return !instance.voice->IsPlaying(); });
    instances.push_back({name, voice});
    return voice;
}

void Stop(const std::string& name) {
    for (const Instance& instance : instances) {
        if (instance.name == name) {
            instance.voice->Stop();
        }
    }
}

bool IsMuted() {
    // Also true once the condition's owner is gone: if it last answered true, the sounds stay
    // muted.
    if (!muteWhile) {
        return LastKept();
    }
    const bool muted = muteWhile();
    Keep(muted);
    return muted;
}

void SetMuted(bool muted) {
    Keep(muted);
    if (muted) {
        for (const Instance& instance : instances) {
            instance.voice->Stop();
        }
    }
}

void MuteWhile(Delegate<bool()> condition) {
    muteWhile = std::move(condition);
}

} // namespace Velder::NamedSounds
