/*
 * Checks what the dependency container hands out once the connection installer has run on it:
 * which websocket client sits behind the tag, that the manager is one object under its class and
 * its interface, and which bound objects reach the two. The fixture binds a scheduler and a
 * device, a test adds bindings or starts a new container, and Install then applies the installer.
 * Bindings go in before the Resolve whose result depends on them. No connection is opened here.
 */
#include "realtime_kit.h"

#include "framework/core/dependency/dependency_container.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/device/locale/localization.h"
#include "framework/realtime/installer/connection_installer.h"
#include "framework/realtime/manager/connection_manager.h"
#include "framework/realtime/players/i_player_data.h"

namespace Testing {
namespace {

using Tessaro::Connection::CalliskClient;
using Tessaro::Connection::ConnectionInstaller;
using Tessaro::Connection::ConnectionManager;
using Tessaro::Connection::IConnectionManager;
using Tessaro::Connection::IWebSocketClient;
using Tessaro::Connection::WebSocketClient;
using Tessaro::Dependency::DependencyContainer;
using Velder::Make;
using Velder::Ref;

class ConnectionInstallerTest : public testing::Test {
protected:
    ConnectionInstallerTest() {
        container->Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(loop.scheduler);
        container->Bind<Tessaro::Hardware::IDeviceInfo>().ToInstance(device);
    }

    // The first test disposes its last container itself, so for that one this is a second Dispose.
    ~ConnectionInstallerTest() override { container->Dispose(); }

    // The settings are filled in before the container runs the installer. The ping interval of 3
    // is a mark that the first test looks for on the resolved manager, to show that the config got
    // there.
    void Install(bool native) {
        const auto installer = Make<ConnectionInstaller>();
        installer->Settings.UseNativeWebsocketIfSupported = native;
        installer->Settings.Config.PingInterval = 3;
        container->Install(installer);
    }

    // Declared before the container, so that the scheduler and the device outlive it: members are
    // destroyed in reverse order.
    FrameLoop loop;
    Ref<Tessaro::Hardware::EmptyDeviceInfo> device = Make<Tessaro::Hardware::EmptyDeviceInfo>();
    Ref<DependencyContainer> container = Make<DependencyContainer>();
};

TEST_F(ConnectionInstallerTest, TheSettingChoosesTheOneClientThatTheSingleManagerRunsOver) {
    for (const bool native : {true, false}) {
        // Both passes need bindings of their own, so a new container takes the place of the
        // fixture's. No device is bound in it, and the client and the manager have to resolve
        // without one.
        container = Make<DependencyContainer>();
        container->Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(loop.scheduler);
        Install(native);
        const Ref<IWebSocketClient> client =
            container->Resolve<IWebSocketClient>(ConnectionInstaller::ConnectionManagerTag);
        // As yields an empty Ref for an object of another class: with native true this cast must
        // succeed and the next must fail, with false the other way round.
        EXPECT_EQ(static_cast<bool>(client.As<WebSocketClient>()), native);
        EXPECT_EQ(static_cast<bool>(client.As<CalliskClient>()), !native);
        EXPECT_EQ(client->Urls(), std::vector<std::string>{"ws://127.0.0.1:8002/ws"});

        const Ref<ConnectionManager> manager = container->Resolve<ConnectionManager>();
        EXPECT_EQ(Ref<IConnectionManager>(manager), container->Resolve<IConnectionManager>());
        EXPECT_EQ(manager->Config().PingInterval, 3);
        // Install does not set the timeout, so this 2 is a default.
        EXPECT_FLOAT_EQ(manager->RPCTimeout(), 2);
        EXPECT_EQ(manager->Urls(), client->Urls()) << "the manager runs over the tagged client";
        container->Dispose();
    }
}

TEST_F(ConnectionInstallerTest, TheManagerTakesThePlayerTextsAndDeviceThatTheContainerHolds) {
    struct Player final : Tessaro::SocialFramework::IPlayerData {
        std::string Id() const override { return "42"; }
        std::string Name() const override { return "Mira"; }
        int Level() const override { return 7; }
    };
    const auto player = Make<Player>();
    const auto texts = Make<Tessaro::Locale::Localization>();
    container->Bind<Tessaro::SocialFramework::IPlayerData>().ToInstance(player);
    container->Bind<Tessaro::Locale::Localization>().ToInstance(texts);
    Install(false);
    const Ref<ConnectionManager> manager = container->Resolve<ConnectionManager>();
    EXPECT_EQ(manager->PlayerData(), Ref<Tessaro::SocialFramework::IPlayerData>(player));
    EXPECT_EQ(manager->Localization(), texts);
    EXPECT_EQ(manager->DeviceInfo(), Ref<Tessaro::Hardware::IDeviceInfo>(device));
    EXPECT_FALSE(manager->LoginData()) << "none is bound here";
}

TEST_F(ConnectionInstallerTest, TheClientTakesTheDevicesProxyAndKeepsItsOwnWithoutOne) {
    Install(false);
    EXPECT_EQ(container->Resolve<IWebSocketClient>(ConnectionInstaller::ConnectionManagerTag)->Proxy(), "");

    container = Make<DependencyContainer>();
    container->Bind<Tessaro::Utils::IUpdateScheduler>().ToInstance(loop.scheduler);
    const auto network = Make<Tessaro::Hardware::EmptyNetworkInfo>();
    network->Values.Proxy = "http://127.0.0.1:3128/";
    // Set before the client is resolved, because the proxy is expected on it straight after
    // Resolve, with no call in between.
    device->Values.NetworkInfo = network;
    container->Bind<Tessaro::Hardware::IDeviceInfo>().ToInstance(device);
    Install(false);
    EXPECT_EQ(container->Resolve<IWebSocketClient>(ConnectionInstaller::ConnectionManagerTag)->Proxy(),
              "http://127.0.0.1:3128/");
}

} // namespace
} // namespace Testing
