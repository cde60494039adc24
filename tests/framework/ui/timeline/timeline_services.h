#pragma once

#include "../test_localization.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/ui/timeline/i_sound_manager.h"

namespace UiTests {

/// Remembers the sounds that it is asked to play.
class RecordedSounds final : public Velder::Object, public Tessaro::TimelinePlayables::ISoundManager {
public:
    void PlaySound(const std::string& name) override { played += name + " "; }

    std::string played;
};

/// The services that labels and audio tracks look for; without `sounds` there is no sound service.
struct TimelineServicesInstaller final : Tessaro::Dependency::Installer {
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        container.Bind<Tessaro::Locale::ILocalizationManager>().ToInstance(localization);
        if (sounds) {
            container.Bind<Tessaro::TimelinePlayables::ISoundManager>().ToInstance(sounds);
        }
    }

    static inline Velder::Ref<TestLocalization> localization;
    static inline Velder::Ref<RecordedSounds> sounds;
};

} // namespace UiTests
