#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/network/matchmaking/matchmaking.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes
namespace Tessaro::Dependency {
class DependencyContainer;
}
namespace Tessaro::Lockstep {
class LockstepClient;
class LockstepNetworkClient;
class LockstepNetworkServer;
class LockstepReplay;
} // namespace Tessaro::Lockstep
namespace Tessaro::Network {
class LocalNetworkServerFactory;
class SimulateNetworkClient;
} // namespace Tessaro::Network
namespace Tessaro::Utils {
class UpdateScheduler;
}

namespace Testing {

class LocalMatchmakingService;
class RecordingEventTracker;
class TinyGame;

/// One player of the tiny match, with its own container as on its own device.
class TinyPlayer final : public Velder::Object, public Tessaro::Matchmaking::IMatchmakingClientDelegate {
public:
    Velder::Ref<Tessaro::Dependency::DependencyContainer> Container;
    Velder::Ref<Tessaro::Lockstep::LockstepNetworkClient> Network;
    Velder::Ref<Tessaro::Lockstep::LockstepClient> Lockstep;
    Velder::Ref<TinyGame> Game;
    Velder::Ref<RecordingEventTracker> Tracker;
    Velder::Ref<Tessaro::Lockstep::LockstepReplay> Recording;
    /// The final result the server sent, and how many it sent.
    Velder::Ref<Tessaro::Attributes::Attr> End;
    int Ends = 0;
    std::vector<std::string> Errors;

    /// The simulated network under the client, when its transport is one.
    Velder::Ref<Tessaro::Network::SimulateNetworkClient> SimulatedNetwork() const;
    void Connect();
    void Disconnect();

    void OnStart() override {}
    void OnWaiting(int /*waitTime*/) override {}
    void OnMatched(const Velder::Ref<Tessaro::Matchmaking::Match>& match) override;
    void OnStopped(bool /*successful*/) override {}
    void OnError(const Tessaro::Base::Error& err) override { Errors.push_back(err.Msg); }

private:
    friend class TinyMatchHost;
    void OnEnd(const Velder::Ref<Tessaro::Attributes::Attr>& result);
    void OnFinished();
    void OnNetworkError(const Tessaro::Base::Error& err) { Errors.push_back(err.ToString()); }
};

/// Hosts a tiny match the way a hosting program and its players' devices would: every side is a container assembled
/// from installer assets, all in one process over the in-process transport. The game on the server is a referee that
/// plays every turn as the players do.
class TinyMatchHost final : public Velder::Object {
public:
    struct Options {
        /// Installer lists, as assets.
        std::string ServerInstallers = "Installers/TinyMatchServer";
        std::string ClientInstallers = "Installers/TinyMatchClient";
        int Players = 2;
        /// Seat the players through the matchmaking stand-in.
        bool Matchmaking = false;
        /// Each player reports its result, its state hash among it, once it has applied this turn.
        int FinishTurn = 300;
        /// Of issuing a command in each frame, for each player.
        double CommandChance = 0.2;
        unsigned Seed = 1;
        /// Whether this process hosts the match server; without it, it is only players' devices.
        bool Serve = true;
        /// Whether a player connects as it joins; otherwise the caller connects it.
        bool ConnectOnJoin = true;
    };

    explicit TinyMatchHost(Options options);
    ~TinyMatchHost() override;

    /// One frame of the hosting program and of every device.
    void Frame(float dt = 0.05f);
    /// Runs frames until the condition holds; false when it did not within the game time.
    bool RunUntil(const std::function<bool()>& condition, float seconds, float dt = 0.05f);
    bool AllEnded() const;
    /// A new player, connected and ready.
    Velder::Ref<TinyPlayer> Join();
    void Dispose();
    /// The in-process transport that every side of the match shares.
    const Velder::Ref<Tessaro::Network::LocalNetworkServerFactory>& Transport() const { return _transport; }

    Velder::Ref<Tessaro::Lockstep::LockstepNetworkServer> Server;
    Velder::Ref<TinyGame> Referee;
    Velder::Ref<RecordingEventTracker> ServerTracker;
    Velder::Ref<LocalMatchmakingService> Service;
    std::vector<Velder::Ref<TinyPlayer>> Players;
    std::vector<std::string> ServerLogs;
    std::vector<std::string> CommandFailures;
    /// When set, corrects the results before they are final and fills the custom data.
    std::function<void(Velder::OrderedMap<std::uint8_t, Velder::Ref<Tessaro::Attributes::Attr>>&,
                       const Velder::Ref<Tessaro::Attributes::AttrDic>&)>
        Judge;
    bool IssueCommands = true;

private:
    Velder::Ref<Tessaro::Dependency::DependencyContainer> Assemble(const std::string& installers,
                                                                   const Velder::Ref<RecordingEventTracker>& tracker);
    void IssueRandomCommands();

    Options _options;
    std::mt19937 _random;
    Velder::Ref<Tessaro::Utils::UpdateScheduler> _scheduler;
    Velder::Ref<Tessaro::Network::LocalNetworkServerFactory> _transport;
    Velder::Ref<Tessaro::Dependency::DependencyContainer> _serverContainer;
};

} // namespace Testing
