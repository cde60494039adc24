#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/network/simulated/local_network_installer.h"

namespace Testing {

/// The transport of the tiny scene match: the in-process one behind the simulated network, with the delays of its
/// settings.
class SceneNetworkInstaller final : public Tessaro::Dependency::ServiceInstaller {
public:
    static void Describe(Velder::TypeBuilder<SceneNetworkInstaller>& type);

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;

    Tessaro::Network::LocalNetworkInstaller::SettingsData Network;
};

} // namespace Testing
