/*
 * Checks that the TCP and UDP installers bind factories whose products carry the installer's
 * settings and report to the delegates bound in the container. The fixture binds a scheduler and
 * one shared recorder, then each test installs a transport, resolves the factories and runs the
 * ends over real loopback sockets.
 */
#include "framework/core/dependency/dependency_container.h"
#include "network_recorder.h"
#include "transport_kits.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Tessaro::Network;
using Testing::NetworkRecorder;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

class SocketInstallers : public ::testing::Test {
protected:
    SocketInstallers() {
        _container.Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(_scheduler);
        _container.Bind<INetworkServerDelegate>().ToInstance(_watcher);
        _container.Bind<INetworkClientDelegate>().ToInstance(_watcher);
    }

    Tessaro::Dependency::DependencyContainer _container;
    Ref<Tessaro::Utils::UpdateScheduler> _scheduler = Make<Tessaro::Utils::UpdateScheduler>();
    Ref<NetworkRecorder> _watcher = Make<NetworkRecorder>("bound");
};

TEST_F(SocketInstallers, TheTcpInstallerBindsFactoriesThatMakeConfiguredEndsWithTheBoundDelegates) {
    auto installer = Make<TcpSocketNetworkInstaller>();
    // Port 0 makes the system choose the server's port, which LocalPort() reports after Start().
    // The client is given the same setting, so it still holds 0.
    installer->Settings.Config.ServerPort = 0;
    installer->InstallBindings(_container);
    // The factories outlive the installer.
    installer = nullptr;

    const auto server = _container.Resolve<INetworkServerFactory>()->Create().As<TcpSocketNetworkServer>();
    ASSERT_TRUE(server);
    server->Start();
    ASSERT_NE(server->LocalPort(), 0);
    const auto client = _container.Resolve<INetworkClientFactory>()->Create();
    ASSERT_TRUE(client.Is<TcpSocketNetworkClient>());
    EXPECT_EQ(_watcher->Take(), (Journal{"bound started", "bound registered"}));
    // Port 0 names no server to connect to.
    EXPECT_THROW(client->Connect(), Velder::IOException);
    client->Dispose();
    server->Dispose();
}

TEST_F(SocketInstallers, TheUdpInstallerHandsItsSettingsToBothEnds) {
    const auto installer = Make<UdpSocketNetworkInstaller>();
    installer->Settings.Config = {"127.0.0.1", 0, 3, "shared", 0};
    installer->InstallBindings(_container);

    const auto server = _container.Resolve<INetworkServerFactory>()->Create().As<UdpSocketNetworkServer>();
    const auto client = _container.Resolve<INetworkClientFactory>()->Create().As<UdpSocketNetworkClient>();
    ASSERT_TRUE(server);
    ASSERT_TRUE(client);
    EXPECT_EQ(server->Port, 0);
    EXPECT_EQ(client->ServerAddress, "127.0.0.1");
    server->Address = "127.0.0.1";
    server->Start();
    // The configured port is 0, so the client needs the port the server really got, which is known
    // only after Start().
    client->ServerPort = server->LocalPort();
    client->Connect();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Real sockets take an unknown number of updates to connect. The ten-second deadline turns a
    // failed handshake into a failed expectation below instead of an endless loop.
    while (!client->Connected() && std::chrono::steady_clock::now() < deadline) {
        _scheduler->Update(0.01f, 0.01f);
    }
    // Both were given the same key, so they meet: the server accepts the key, then the client hears so.
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(_watcher->Take(), (Journal{"bound registered", "bound started", "bound connected 1", "bound connected"}));
    client->Dispose();
    server->Dispose();
}

} // namespace
