/*
 * Makes the engine's named sounds the default implementation of `ISoundManager`.
 */
#include "framework/ui/timeline/sound_manager_installer.h"

#include "engine/audio/manager/named_sounds.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/ui/timeline/i_sound_manager.h"

namespace Tessaro::TimelinePlayables {

using namespace Velder;

namespace {

/// Plays the names of the engine's sound table.
class NamedSoundManager final : public Object, public ISoundManager {
public:
    // Keeps no state and checks nothing itself, so an empty or unknown name reaches the sound
    // table as it is.
    void PlaySound(const std::string& name) override { NamedSounds::Play(name); }
};

} // namespace

VELDER_REGISTER(SoundManagerInstaller);

void SoundManagerInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.BindDefault<ISoundManager>().ToSingle<NamedSoundManager>();
}

} // namespace Tessaro::TimelinePlayables
