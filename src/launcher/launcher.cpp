#include "launcher/launcher.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "framework/core/environment/environment_settings.h"
#include "game/meta/loading/game_loader.h"
#include "host/lifecycle/lifecycle.h"
#include "host/machine/machine.h"
#include "host/social/social_web.h"
#include "server/server.h"
#include "server/storage/database.h"

#include <cerrno>
#include <csignal>
#include <cstring>

using namespace Velder;

namespace {

/// What the player can do about a data directory that refused a write for the system's reason.
std::string WhatToDo(const std::string& problem) {
    const auto says = [&](int error) { return problem.find(std::strerror(error)) != std::string::npos; };
    const char* remedy = "Make it writable";
    if (says(ENOSPC) || says(EDQUOT)) {
        remedy = "Free some space on its disk";
    } else if (says(EFBIG)) {
        // The process may write files only up to a size (ulimit -f), as a shell or a service manager may set.
        remedy = "Raise the limit on the size of the files that the game may write";
    } else if (says(EISDIR)) {
        remedy = "A folder stands where the game keeps a file: move it away";
    }
    return problem + ". " + remedy + ", or give another folder with --data-dir";
}

} // namespace

Launcher::Launcher(const LaunchOptions& options) {
    // Under a limit on the size of the files that it may write (ulimit -f, or a service manager's), a write past it
    // would end the game at once with no word said; refused instead, it fails as a full disk's does, and the player
    // is told why and what to do.
    std::signal(SIGXFSZ, SIG_IGN);
    // The progress, the device's identity and the local server's database all lie in the data directory: a player
    // whose start it stops is told what would let the game start.
    UseDataDirectory(options.dataDirectory);
    try {
        KeepTheDevicesIdentity(options.dataDirectory);
        if (options.backend.empty()) {
            StartServer(options);
        }
    } catch (const IOException& problem) {
        throw IOException(WhatToDo(problem.what()));
    } catch (const LocalServer::DatabaseError& problem) {
        // The local server takes up again what the device holds of its player, so a new database loses little.
        if (problem.Damaged) {
            throw IOException(std::string(problem.what()) +
                              ". Move it away and start again: a new one takes up the progress that this device holds");
        }
        if (problem.SystemError == 0) {
            throw;
        }
        throw IOException(WhatToDo(problem.what()));
    }
    PointClientAt(_server ? _server->BaseUrl() : options.backend);
    if (!options.launchUrl.empty()) {
        Host::Lifecycle::SetLaunchText(options.launchUrl);
    }
    SceneManager::LoadScene(0);
}

void Launcher::UseDataDirectory(const std::string& dataDirectory) {
    try {
        Application::SetDataDirectory(dataDirectory);
    } catch (const IOException& problem) {
        throw IOException(WhatToDo(problem.what()));
    }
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
        // A folder in the identity's place is named, since the player must find it to move it away.
        if (std::string_view(problem.what()).ends_with(std::strerror(EISDIR))) {
            throw;
        }
        throw Application::CannotWriteTo(dataDirectory, problem);
    }
}

void Launcher::StartServer(const LaunchOptions& options) {
    LocalServer::Options server = LocalServer::ShippedOptions();
    server.databasePath = Application::Settings().persistentDataPath + "/server.sqlite";
    // A device that has played keeps the map that the backend last gave it. A new database, as after a damaged one
    // was moved away, takes up the device's progress, and must give it that map too, whatever --variant says: the
    // keeper of the dragons map would otherwise find the story map and its missions over the dragons' progress.
    server.variant = GameLoader::KeptMap(Application::Settings().persistentDataPath).value_or(options.variant);
    server.requestsKept = options.serverKeepsRequests ? server.requestsKept : 0;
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
