#include "launcher/launcher.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "framework/core/environment/environment_settings.h"
#include "host/lifecycle/lifecycle.h"
#include "host/machine/machine.h"
#include "host/social/social_web.h"
#include "server/server.h"

using namespace Velder;

Launcher::Launcher(const LaunchOptions& options) {
    Application::SetDataDirectory(options.dataDirectory);
    KeepTheDevicesIdentity(options.dataDirectory);
    if (options.backend.empty()) {
        StartServer(options);
    }
    PointClientAt(_server ? _server->BaseUrl() : options.backend);
    if (!options.launchUrl.empty()) {
        Host::Lifecycle::SetLaunchText(options.launchUrl);
    }
    SceneManager::LoadScene(0);
}

Launcher::~Launcher() {
    Host::Lifecycle::Close();
}

void Launcher::KeepTheDevicesIdentity(const std::string& dataDirectory) {
    // A device's first start makes the identity under which the server keeps its player. One that cannot keep it
    // would play as a stranger whom no later start knows again, so it stops as a folder that takes no write does; a
    // full disk that already holds the identity plays on from what it holds.
    try {
        Host::Machine::DeviceId();
    } catch (const IOException& problem) {
        throw Application::CannotWriteTo(dataDirectory, problem);
    }
}

void Launcher::StartServer(const LaunchOptions& options) {
    LocalServer::Options server = LocalServer::ShippedOptions();
    server.databasePath = Application::Settings().persistentDataPath + "/server.sqlite";
    server.variant = options.variant;
    server.clock = [] { return static_cast<std::int64_t>(Time::WallClock()); };
    if (!options.playerFile.empty()) {
        server.newPlayerPath = options.playerFile;
    }
    _server = std::make_unique<LocalServer::Server>(server);
}

void Launcher::PointClientAt(const std::string& backend) {
    Tessaro::Base::EnvironmentSettings::Instance()->EnvironmentUrl = backend;
    // The social networks' services answer beside the backend.
    const std::size_t scheme = backend.find("://");
    const std::size_t path = scheme == std::string::npos ? scheme : backend.find('/', scheme + 3);
    Host::SocialWeb::SetOrigin(backend.substr(0, path));
}
