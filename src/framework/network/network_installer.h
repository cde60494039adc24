#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Network {

/// The shared part of the transport installers; each transport's own installer binds its factories.
class NetworkInstaller : public Dependency::SubInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& /*container*/) override {}
};

} // namespace Tessaro::Network
