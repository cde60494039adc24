/*
 * Turns one logical name into a sound and a vibration. ContentSound looks up the library name, has
 * AudioAssistant play it and passes the logical name on to the ContentVibration beside it, which
 * looks up a duration in its own map. Both list their possible names by asking the ISounded
 * components of the entity.
 */
#include "game/match3/effects/players/content_sound.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/effects/players/vibration.h"
#include "game/match3/hud/audio_assistant.h"
#include "game/match3/session/session_info.h"

#include <algorithm>

namespace {

// Gathers the names from the components that implement Interface, calling the member function
// passed as `names`. Two components that both report "Destroying" yield it once; the sort brings
// such duplicates together for std::unique.
template <class Interface, class Names>
std::vector<std::string> CollectNames(const Velder::VelderEntity& entity, Names names) {
    std::vector<std::string> found;
    for (Velder::Component* component : entity.Components()) {
        if (const auto* named = dynamic_cast<const Interface*>(component)) {
            std::ranges::move((named->*names)(), std::back_inserter(found));
        }
    }
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace

void ContentSound::Describe(Velder::TypeBuilder<ContentSound>& type) {
    type.Field("clips", &ContentSound::clips);
    type.Field("onlyDuringSession", &ContentSound::onlyDuringSession);
}
VELDER_REGISTER(ContentSound);

void ContentSound::Play(const std::string& clip_name) {
    // A missing session counts as one that is not playing. The return also skips the vibration.
    if (onlyDuringSession && !(SessionInfo::current && SessionInfo::current->isPlaying)) {
        return;
    }
    const std::string* sound = clips.Find(clip_name);
    // A name without a sound ends here, so its vibration does not fire even if ContentVibration
    // maps it.
    if (!sound) {
        return;
    }
    AudioAssistant::Shot(*sound);
    if (const Velder::Ref<ContentVibration> vibration = GetComponent<ContentVibration>()) {
        vibration->Shot(clip_name);
    }
}

std::vector<std::string> ContentSound::GetClipNames() const {
    return CollectNames<ISounded>(*Entity(), &ISounded::GetSoundNames);
}

void ContentVibration::Describe(Velder::TypeBuilder<ContentVibration>& type) {
    type.Field("clips", &ContentVibration::clips);
}
VELDER_REGISTER(ContentVibration);

void ContentVibration::Shot(const std::string& name) {
    const std::int64_t* duration = clips.Find(name);
    // Find returns a pointer into the map, so a mapped duration of 0 still counts as found and is
    // passed on.
    if (duration && Vibration::main) {
        Vibration::main->Vibrate(*duration);
    }
}

std::vector<std::string> ContentVibration::GetClipNames() const {
    return CollectNames<ISounded>(*Entity(), &ISounded::GetSoundNames);
}
