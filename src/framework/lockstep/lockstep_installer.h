#pragma once

#include "framework/core/dependency/installer.h"

#include <map>
#include <string>

namespace Tessaro::Matchmaking {
class IMatchmakingServer;
}
namespace Tessaro::ServerEvents {
class HttpServerEventTracker;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Lockstep {

class LockstepClient;
class LockstepClientConfig;
class LockstepCommandFactory;
class LockstepConfig;
class LockstepNetworkClient;
class LockstepNetworkServer;
class LockstepReplay;
class LockstepServer;
class LockstepServerConfig;

/// Binds the lockstep engine, its command codes, the replay, the network client and the match server. One set of
/// bindings serves a player's device and a match server: what gets resolved decides which side runs. The transport
/// factories, the scheduler, the event tracker and the matchmaking service come from other installers.
class LockstepInstaller final : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        /// Each absent one is a default record. A given one is the very object that client and server share.
        Velder::Ref<LockstepConfig> Config;
        Velder::Ref<LockstepServerConfig> ServerConfig;
        Velder::Ref<LockstepClientConfig> ClientConfig;
        /// The match server drives the container's engine as its own player or referee. Turn it off where one
        /// container resolves both sides, or that engine confirms every turn twice.
        bool RunLocalServerClient = true;
    };

    static void Describe(Velder::TypeBuilder<LockstepInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    /// Not bound: for a host that wants an accumulator of its own.
    static Velder::Ref<LockstepServer> CreateServerController(Dependency::IResolutionContainer& container);

    SettingsData Settings;

private:
    using Resolver = Dependency::IResolutionContainer;

    // What the bindings call when they are first resolved; the container holds the installer until then, also once
    // the installer's asset has been let go.
    Velder::Ref<LockstepConfig> CreateConfig(Resolver& container) const;
    Velder::Ref<LockstepServerConfig> CreateServerConfig(Resolver& container) const;
    Velder::Ref<LockstepClientConfig> CreateClientConfig(Resolver& container) const;
    Velder::Ref<LockstepClient> CreateClientController(Resolver& container) const;
    Velder::Ref<LockstepCommandFactory> CreateCommandFactory(Resolver& container) const;
    Velder::Ref<LockstepReplay> CreateReplay(Resolver& container) const;
    Velder::Ref<LockstepNetworkClient> CreateClientNetworkController(Resolver& container) const;
    Velder::Ref<LockstepNetworkServer> CreateServerNetworkController(Resolver& container) const;
};

/// Made by a program that embeds a game on a lockstep client.
class INetworkClientGameFactory {
public:
    virtual ~INetworkClientGameFactory() = default;
    virtual Velder::Ref<Velder::Object> Create(const Velder::Ref<LockstepNetworkClient>& client,
                                               const std::map<std::string, std::string>& config) = 0;
};

/// Made by a program that hosts match servers: the game of each match, and the services a match reports to.
class INetworkServerGameFactory {
public:
    virtual ~INetworkServerGameFactory() = default;
    virtual Velder::Ref<Velder::Object> Create(const Velder::Ref<LockstepNetworkServer>& server,
                                               const std::map<std::string, std::string>& config,
                                               const Velder::Ref<Utils::IUpdateScheduler>& updateScheduler) = 0;
    virtual Velder::Ref<Matchmaking::IMatchmakingServer> CreateMatchmakingServer() = 0;
    virtual Velder::Ref<ServerEvents::HttpServerEventTracker> CreateHttpServerEventTracker() = 0;
};

} // namespace Tessaro::Lockstep
