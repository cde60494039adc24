#pragma once

#include "launcher/launch_options.h"

#include <memory>

namespace LocalServer {
class Server;
}

/// Gets the game ready for its first frame: the data directory, the backend and the first scene. It does so once in
/// a process, and closes the game in good order when it goes.
class Launcher {
public:
    /// Throws when the directory cannot be written, a first start cannot keep the device's identity there, or the
    /// local server cannot start.
    explicit Launcher(const LaunchOptions& options);
    ~Launcher();

    /// Takes the directory for the game's data, as the launcher does, and throws the line that tells the player what
    /// to do when it cannot be written. A program with a window calls it before the window opens, so that a folder
    /// it cannot use stops it at once.
    static void UseDataDirectory(const std::string& dataDirectory);

    /// Null when the game was given another backend.
    LocalServer::Server* Server() const { return _server.get(); }

private:
    static void KeepTheDevicesIdentity(const std::string& dataDirectory);
    void StartServer(const LaunchOptions& options);
    static void PointClientAt(const std::string& backend);

    std::unique_ptr<LocalServer::Server> _server;
};
