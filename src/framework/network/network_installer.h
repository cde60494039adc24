#pragma once

#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/network/network_interfaces.h"

namespace Tessaro::Network {

/// The shared part of the transport installers; each transport's own installer binds its factories.
class NetworkInstaller : public Dependency::SubInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& /*container*/) override {}
};

/// Binds a transport's server and client factories, concretely and as the interfaces. Each is made with a copy of the
/// settings, since it may be made after the installer has gone, the update scheduler and the delegates bound.
template <class ServerFactory, class ClientFactory, class Config>
void BindScheduledNetworkFactories(Dependency::IBindingContainer& container, const Config& config) {
    using Dependency::IResolutionContainer;
    container.Bind<ServerFactory>().ToMethod([config](IResolutionContainer& r) {
        return Velder::Make<ServerFactory>(config, r.Resolve<Utils::IUpdateScheduler>(),
                                           r.ResolveList<INetworkServerDelegate>());
    });
    container.Bind<INetworkServerFactory>().template ToLookup<ServerFactory>();
    container.Bind<ClientFactory>().ToMethod([config](IResolutionContainer& r) {
        return Velder::Make<ClientFactory>(config, r.Resolve<Utils::IUpdateScheduler>(),
                                           r.ResolveList<INetworkClientDelegate>());
    });
    container.Bind<INetworkClientFactory>().template ToLookup<ClientFactory>();
}

} // namespace Tessaro::Network
