/*
 * Declares an installer that carries TCP settings and binds a transport built from them.
 */
#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/network/tcp/tcp_socket_network.h"

namespace Testing {

/// The tiny match over TCP, between processes.
class TinyTcpNetworkInstaller final : public Tessaro::Dependency::ServiceInstaller {
public:
    static void Describe(Velder::TypeBuilder<TinyTcpNetworkInstaller>& type);

    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override;

    // Registered in Describe under the same name, and handed over whole when the bindings are
    // installed.
    Tessaro::Network::TcpSocketNetworkInstaller::SettingsData Network;
};

} // namespace Testing
