/*
 * Runs a whole match in one process: a network server with a refereeing game, and any number of
 * players, each with its own dependency container. They share one scheduler and one local
 * transport, which is how they meet. The constructor sets up the server, `Join` adds a player, and
 * `Frame` moves everything on by one time step, so nothing advances unless a test calls it or
 * `RunUntil`. At the finishing turn each player sends its hash and command count, and the end
 * message it receives is counted. `Dispose` takes the sides apart.
 */
#include "framework/lockstep/match/tiny_match_host.h"

#include "engine/assets/resources.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "framework/backend/crash/base_crash_reporter.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/global_dependency_configurer.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/attributes/attr.h"
#include "framework/lockstep/lockstep_client.h"
#include "framework/lockstep/lockstep_config.h"
#include "framework/lockstep/lockstep_network_client.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/lockstep_replay.h"
#include "framework/lockstep/lockstep_server.h"
#include "framework/lockstep/match/local_matchmaking_service.h"
#include "framework/lockstep/match/recording_event_tracker.h"
#include "framework/lockstep/match/tiny_game.h"
#include "framework/network/matchmaking/match.h"
#include "framework/network/simulated/simulate_network.h"
#include "framework/network/stats/network_stats.h"

#include <fmt/core.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::Lockstep;

namespace Testing {

namespace {

// The simulated server may sit inside a statistics wrapper, so one layer is taken off first. The
// result is null when the network is not simulated, and `Frame` then skips it.
Ref<Network::SimulateNetworkServer> SimulatedServer(const Ref<Network::INetworkServer>& server) {
    if (const auto stats = server.As<Network::NetworkStatsServer>()) {
        return stats->Server().As<Network::SimulateNetworkServer>();
    }
    return server.As<Network::SimulateNetworkServer>();
}

// Pads to 16 lowercase hex digits, so 255 becomes "00000000000000ff" and equal hashes always give
// equal text.
std::string HashText(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

} // namespace

Ref<Network::SimulateNetworkClient> TinyPlayer::SimulatedNetwork() const {
    return Network->Network().As<Network::SimulateNetworkClient>();
}

void TinyPlayer::Connect() {
    Network->Network()->Connect();
    // Sent straight after connecting, without waiting for a callback.
    Network->SendPlayerReady();
}

void TinyPlayer::Disconnect() {
    Network->Network()->Disconnect();
}

// The ids have to be in place before `Connect`, which also sends the ready message.
void TinyPlayer::OnMatched(const Ref<Matchmaking::Match>& match) {
    Network->PlayerId = match->PlayerId;
    Network->MatchId = match->Id;
    Connect();
}

// Keeps the latest result but counts every end message, so a test can tell a repeated one.
void TinyPlayer::OnEnd(const Ref<Attr>& result) {
    End = result;
    ++Ends;
}

// Runs from within `ReachedFinish`, when the finishing hash is already stored.
void TinyPlayer::OnFinished() {
    Network->SendPlayerFinish(
        AttrDic::Of({{"hash", HashText(Game->FinishHash())}, {"commands", Game->CommandsApplied()}}));
}

TinyMatchHost::TinyMatchHost(Options options)
    : _options(std::move(options)),
      _random(_options.Seed),
      _scheduler(Make<Utils::UpdateScheduler>()),
      _transport(Make<Network::LocalNetworkServerFactory>()) {
    // The service has to exist before `Assemble` runs, which binds its server side only if it is
    // there.
    if (_options.Matchmaking) {
        Service = Make<LocalMatchmakingService>(_options.Players);
    }
    ServerTracker = Make<RecordingEventTracker>();
    // A host that does not serve leaves `Server` and `Referee` null, and the other methods test
    // `Server` before using either.
    if (!_options.Serve) {
        return;
    }
    _serverContainer = Assemble(_options.ServerInstallers, ServerTracker);
    Server = _serverContainer->Resolve<LockstepNetworkServer>();
    Server->SendLog = [this](const Ref<ServerEvents::Log>& log, bool) { ServerLogs.push_back(log->Message); };
    Server->SendTrack = [this](const std::string& name, const Ref<AttrDic>& data, Base::ErrorDelegate callback) {
        ServerTracker->TrackSystemEvent(name, data, callback);
    };
    Server->CommandFailed.Add(this, [this](const Base::Error& error, std::uint8_t player) {
        CommandFailures.push_back(fmt::format("{}: {}", player, error.Msg));
    });
    Server->MatchFinished.Add(this,
                              [this](LockstepNetworkServer::PlayerResultsMap& results, const Ref<AttrDic>& customData) {
                                  // `Judge` is looked up when the match finishes, so a test may
                                  // set it after construction. It gets the results by reference
                                  // and can change them.
                                  if (Judge) {
                                      Judge(results, customData);
                                  }
                              });
    // The server's own engine referees: it plays every turn as the players do.
    Referee = Make<TinyGame>(_serverContainer->Resolve<LockstepClient>(),
                             _serverContainer->Resolve<LockstepCommandFactory>());
    Referee->FinishTurn = _options.FinishTurn;
    Server->NetworkServer()->Start();
    if (Service) {
        // Only now can a player be seated, with the server already started under this match id.
        Service->Open(Server->MatchId());
    }
}

TinyMatchHost::~TinyMatchHost() {
    Dispose();
}

// Builds the container for one side of the match. The host's own bindings go in before the
// installers run. A missing installer list throws, naming the path.
Ref<Dependency::DependencyContainer> TinyMatchHost::Assemble(const std::string& installers,
                                                             const Ref<RecordingEventTracker>& tracker) {
    const auto container = Make<Dependency::DependencyContainer>();
    // What the host gives every side: its frame, its trackers, and the one in-process transport of the process.
    container->Bind<Utils::IUpdateScheduler>().ToInstance(_scheduler);
    container->Bind<ServerEvents::IEventTracker>().ToInstance(tracker);
    container->Bind<Tessaro::Crash::ICrashReporter>().ToInstance(Make<Tessaro::Crash::EmptyCrashReporter>());
    container->Bind<Network::LocalNetworkServerFactory>(2).ToInstance(_transport);
    if (Service) {
        container->Bind<Matchmaking::IMatchmakingServer>().ToInstance(Service->Server());
    }
    const auto list = Resources::Load<Dependency::GlobalDependencyConfigurer>(installers);
    if (!list) {
        throw InvalidOperationException("There is no installer list at " + installers);
    }
    container->Install(list);
    return container;
}

Ref<TinyPlayer> TinyMatchHost::Join() {
    const auto player = Make<TinyPlayer>();
    player->Tracker = Make<RecordingEventTracker>();
    player->Container = Assemble(_options.ClientInstallers, player->Tracker);
    player->Network = player->Container->Resolve<LockstepNetworkClient>();
    player->Lockstep = player->Network->Lockstep();
    // The container binds the client's tuning for the game, which gives it to the engine.
    player->Lockstep->ClientConfig = player->Container->Resolve<LockstepClientConfig>();
    player->Game = Make<TinyGame>(player->Lockstep, player->Network->CommandFactory());
    player->Game->FinishTurn = _options.FinishTurn;
    player->Game->ReachedFinish.Add(player, &TinyPlayer::OnFinished);
    player->Recording = player->Container->Resolve<LockstepReplay>();
    // Recording begins before the player connects, so that it catches the match from its first
    // turn.
    player->Recording->Record();
    player->Network->ClientVersion = "1.0";
    player->Network->EndReceived.Add(player, &TinyPlayer::OnEnd);
    player->Network->ErrorProduced.Add(player, &TinyPlayer::OnNetworkError);
    // The player is listed before it connects, because matchmaking below can find a match and
    // connect it within this very call.
    Players.push_back(player);
    if (Service) {
        const auto matchmaking = Service->CreateClient();
        // The delegate must be added before `Start`, which delivers its answer before returning.
        // With matchmaking on, `ConnectOnJoin` has no effect.
        matchmaking->AddDelegate(player);
        matchmaking->Start();
    } else if (_options.ConnectOnJoin) {
        player->Connect();
    }
    return player;
}

// Advances the match by `dt` seconds in a fixed order: the clock, the simulated network, the
// scheduler that all sides share, the server, and last the random commands. Changing the order
// changes the frame in which messages and commands take effect.
void TinyMatchHost::Frame(float dt) {
    if (Time::IsSimulated()) {
        Time::BeginFrame(dt);
    }
    if (Server) {
        if (const auto simulated = SimulatedServer(Server->NetworkServer())) {
            simulated->Update(dt);
        }
    }
    _scheduler->Update(dt, dt);
    if (Server) {
        Server->Update();
    }
    if (IssueCommands) {
        IssueRandomCommands();
    }
}

void TinyMatchHost::IssueRandomCommands() {
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> value(-9, 9);
    for (const Ref<TinyPlayer>& player : Players) {
        // The conditions short-circuit, so random numbers are drawn only for players who are
        // running and unfinished. Repeating a run from the same seed thus needs the same frames
        // and joins. The chance applies per player and frame: at 0.25, four players issue about
        // one command a frame.
        if (player->Lockstep->Running() && !player->Game->Finished() && chance(_random) < _options.CommandChance) {
            player->Lockstep->AddPendingCommand(Make<TinyCommand>(value(_random)));
        }
    }
}

// Tests the condition before each frame, so one that already holds runs no frame at all. With
// `seconds` 1 and `dt` 0.25 up to five frames run, and the condition is tested once more after the
// last before giving up.
bool TinyMatchHost::RunUntil(const std::function<bool()>& condition, float seconds, float dt) {
    for (float waited = 0; !condition(); waited += dt) {
        if (waited > seconds) {
            return false;
        }
        Frame(dt);
    }
    return true;
}

bool TinyMatchHost::AllEnded() const {
    // Also true when nobody has joined, so it says something only after the first `Join`.
    return std::ranges::all_of(Players, [](const Ref<TinyPlayer>& player) { return player->Ends > 0; });
}

// May be called by a test and again by the destructor: the cleared player list and the null
// `Server` leave the second call only the closing scheduler update.
void TinyMatchHost::Dispose() {
    // Transports, engines and their listeners hold each other until they are disposed.
    for (const Ref<TinyPlayer>& player : Players) {
        // The game lets go of the engine's events and the recording is disposed while the engine
        // and its network still stand; the container that made them goes last.
        player->Game->Detach();
        player->Recording->Dispose();
        player->Network->Dispose();
        player->Network->Network()->Dispose();
        player->Container->Dispose();
    }
    Players.clear();
    if (Server) {
        // `Referee` is set whenever `Server` is, so the one check covers both.
        Referee->Detach();
        Server->Dispose();
        Server->NetworkServer()->Dispose();
        _serverContainer->Dispose();
        Server = nullptr;
    }
    // A final update of zero length, after all sides are gone, so no game time passes.
    _scheduler->Update(0, 0);
}

} // namespace Testing
