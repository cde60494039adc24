/*
 * Installs each kind of login into a dependency container and checks what comes out when it is
 * resolved and run. Install picks the kind, and LogInInstalled resolves it, lends it the event
 * handlers of the fixture's own login and waits for its outcome. The fixture's records therefore
 * describe the installed login, while the fixture's login itself is never started here. Bindings
 * that a kind depends on, such as environments or storage, are made before the login is resolved.
 */
#include "login_fixture.h"

#include "framework/backend/login/alternatives/config_login_environment.h"
#include "framework/backend/login/alternatives/prototype_installer.h"
#include "framework/backend/login/login_installer.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/environment/backend_environments_installer.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Login {
namespace {

class LoginInstallerTest : public LoginFixture {
protected:
    LoginInstallerTest() { container->Bind<Network::IHttpClient>().ToInstance(client); }

    void Install(LoginInstaller::TypeLogin type) {
        const auto installer = Make<LoginInstaller>();
        installer->Settings.TypeLogin = type;
        // One retry is enough to get past the single failure that the backend test arranges.
        installer->Settings.MaxConnectivityErrorRetries = 1;
        container->Install(installer);
    }

    Base::Error LogInInstalled() {
        const auto installed = container->Resolve<ILogin>();
        // Copies the handlers, so that loads, gameData and errors are filled by the installed
        // login as well.
        installed->NewUserStreamEvent = login->NewUserStreamEvent;
        installed->ErrorEvent = login->ErrorEvent;
        installed->Login(Collect());
        return Outcome();
    }

    Ref<Dependency::DependencyContainer> container = Make<Dependency::DependencyContainer>();
};

TEST_F(LoginInstallerTest, TheBackendLoginIsWiredToTheEnvironmentAndTheStorage) {
    const auto environments = Make<Base::BackendEnvironmentsInstaller>();
    // Points every environment at the local server, so the test does not depend on which one the
    // login picks.
    for (Base::Environment& environment : environments->Settings.Environments) {
        environment.Url = server.BaseUrl();
    }
    container->Install(environments);
    // The login's storage is bound under the name "persistent"; sharing the fixture's object lets
    // Stored read what the installed login wrote.
    container->Bind<IAttrStorage>("persistent").ToInstance(storage);
    Install(LoginInstaller::TypeLogin::Backend);
    server.Intervene().Fail("user/login", 500);

    EXPECT_FALSE(LogInInstalled().HasError());
    EXPECT_EQ(std::to_string(container->Resolve<ILoginData>()->User()->Id), Stored("TessaroLoginUserId"));
    // The fixture's device is not bound in this container, so its id "devc0042-long" is not sent
    // and "0" goes out instead.
    EXPECT_EQ(Logins().back().deviceId, "0");
}

TEST_F(LoginInstallerTest, TheBackendLoginTakesEverySettingAndIsTheSameInstanceUnderEachInterface) {
    const auto installer = Make<LoginInstaller>();
    // The values differ from one another wherever the types allow, so a setting wired to the wrong
    // field shows up.
    installer->Settings = {.Timeout = 30,
                           .ActivityTimeout = 4,
                           .AutoupdateFriends = false,
                           .AutoupdateFriendsPhotoSize = 64,
                           .MaxSecurityTokenErrorRetries = 2,
                           .MaxConnectivityErrorRetries = 3,
                           .EnableLinkConfirmRetries = true,
                           .UserMappingsBlock = 7};
    container->Install(installer);

    const TessaroLogin::LoginConfig config = container->Resolve<TessaroLogin::LoginConfig>();
    EXPECT_EQ(config.SecurityTokenErrors, 2);
    EXPECT_EQ(config.ConnectivityErrors, 3);
    EXPECT_TRUE(config.EnableOnLinkConfirm);
    const Ref<TessaroLogin> backend = container->Resolve<ILogin>().As<TessaroLogin>();
    ASSERT_TRUE(backend);
    EXPECT_FLOAT_EQ(backend->Timeout, 30);
    EXPECT_FLOAT_EQ(backend->ActivityTimeout, 4);
    EXPECT_FALSE(backend->AutoUpdateFriends);
    EXPECT_EQ(backend->AutoUpdateFriendsPhotosSize, 64u);
    EXPECT_EQ(backend->UserMappingsBlock, 7u);
    // Each interface is a different base of the same object and may have its own address, so the
    // backend pointer is cast to that interface before comparing.
    EXPECT_EQ(container->Resolve<ILoginData>().Get(), static_cast<ILoginData*>(backend.Get()));
    EXPECT_EQ(container->Resolve<IDisposable>().Get(), static_cast<IDisposable*>(backend.Get()));

    // The value 3 is no login type that the installer accepts, and it has to fail during Install,
    // before anything is resolved.
    const auto unknown = Make<LoginInstaller>();
    unknown->Settings.TypeLogin = static_cast<LoginInstaller::TypeLogin>(3);
    EXPECT_THROW(Make<Dependency::DependencyContainer>()->Install(unknown), OutOfRangeException);
}

TEST_F(LoginInstallerTest, TheConfigurationLoginAlwaysCallsBack) {
    const auto prototype = Make<PrototypeInstaller>();
    prototype->Settings = {.GameId = "g1", .Environment = "dev"};
    container->Install(prototype);
    // The placeholders are filled from the prototype settings: {0} becomes g1 and {1} becomes dev,
    // which gives the path checked below.
    container->Resolve<ConfigLoginEnvironment>()->DefaultConfigEndpoint =
        server.Origin() + "/products/{0}/envs/{1}/download";
    Install(LoginInstaller::TypeLogin::Config);

    EXPECT_FALSE(LogInInstalled().HasError());
    // The downloaded configuration reaches the game wrapped under a "config" key.
    EXPECT_EQ(Testing::JsonText(gameData), std::string(R"({"config":)") + Configuration + "}");
    EXPECT_EQ(server.Requests().All().at(0).path, "/products/g1/envs/dev/download");

    // A refused download and an answer with status 200 that is not valid JSON both count as
    // errors, and each is notified once.
    for (const LocalServer::Response& answer : {LocalServer::Response{404, "<html>"}, {200, "{?"}}) {
        server.Intervene().Answer("", answer);
        EXPECT_TRUE(LogInInstalled().HasError()) << answer.body;
    }
    EXPECT_EQ(errors.size(), 2u);

    // An unreachable server is not an error, unlike a bad answer: the login succeeds and the game
    // is left with null data.
    server.Stop();
    EXPECT_FALSE(LogInInstalled().HasError());
    EXPECT_FALSE(gameData);
}

TEST_F(LoginInstallerTest, TheConfigurationLoginNeedsItsEnvironment) {
    Install(LoginInstaller::TypeLogin::Config);
    // Install alone passes; the missing environment is only noticed on Resolve. The try block is
    // used to compare the message, and ADD_FAILURE catches the case where nothing is thrown.
    try {
        container->Resolve<ILogin>();
        ADD_FAILURE() << "a configuration login was made without its environment";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "ConfigLogin configuration is required for ConfigLogin");
    }
}

TEST_F(LoginInstallerTest, TheEmptyLoginSucceedsWithoutARequest) {
    Install(LoginInstaller::TypeLogin::Empty);
    EXPECT_FALSE(LogInInstalled().HasError());
    // The game is still told to load, although no request is made.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(server.Requests().All().empty());
}

} // namespace
} // namespace Tessaro::Login
