#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::AppEvents {

/// Binds the application events, and their bridge to the script events.
class AppEventsInstaller final : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Tessaro::AppEvents
