#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::TimelinePlayables {

/// Binds the sound service of the timelines' audio tracks to the engine's named sounds, unless the application
/// binds another.
class SoundManagerInstaller final : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Tessaro::TimelinePlayables
