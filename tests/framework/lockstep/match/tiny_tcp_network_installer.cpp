/*
 * Passes the reflected Network field on as the settings of a new TcpSocketNetworkInstaller, then
 * has the container install it, so values set on this installer reach the TCP transport.
 */
#include "framework/lockstep/match/tiny_tcp_network_installer.h"

#include "engine/core/reflection/type_builder.h"

using namespace Velder;

namespace Testing {

void TinyTcpNetworkInstaller::Describe(TypeBuilder<TinyTcpNetworkInstaller>& type) {
    type.Field("Network", &TinyTcpNetworkInstaller::Network);
}
VELDER_REGISTER(TinyTcpNetworkInstaller);

void TinyTcpNetworkInstaller::InstallBindings(Tessaro::Dependency::IBindingContainer& container) {
    const auto transport = Make<Tessaro::Network::TcpSocketNetworkInstaller>();
    transport->Settings = Network;
    container.Install(transport);
}

} // namespace Testing
