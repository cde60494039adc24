#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Alert {

/// Binds the prototype of all alerts.
class AlertInstaller final : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Tessaro::Alert
