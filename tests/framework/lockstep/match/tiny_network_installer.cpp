/*
 * Passes the reflected Network field on as the settings of a new LocalNetworkInstaller, then has
 * the container install it, so values set on this installer reach the in-process transport.
 */
#include "framework/lockstep/match/tiny_network_installer.h"

#include "engine/core/reflection/type_builder.h"

using namespace Velder;

namespace Testing {

void TinyNetworkInstaller::Describe(TypeBuilder<TinyNetworkInstaller>& type) {
    type.Field("Network", &TinyNetworkInstaller::Network);
}
VELDER_REGISTER(TinyNetworkInstaller);

void TinyNetworkInstaller::InstallBindings(Tessaro::Dependency::IBindingContainer& container) {
    const auto transport = Make<Tessaro::Network::LocalNetworkInstaller>();
    transport->Settings = Network;
    container.Install(transport);
}

} // namespace Testing
