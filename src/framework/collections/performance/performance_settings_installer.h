#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::PerformanceSettings {

class PerformanceSettingsManager;

/// Starts the `PerformanceSettingsManager`, which needs the login and the persistent storage.
class PerformanceSettingsInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

private:
    static Velder::Ref<PerformanceSettingsManager>
    CreatePerformanceSettingsManager(Dependency::IResolutionContainer& container);
};

} // namespace Tessaro::PerformanceSettings
