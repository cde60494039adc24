/*
 * Builds the server and the HTTP client for a test and moves requests along together with the
 * engine's frames. Transfers run in steps on the engine's clock from construction until the
 * destructor lets go of it.
 */
#include "backend_support/backend_test.h"

#include "engine/core/files.h"
#include "engine/core/time.h"
#include "host/transfer/transfers.h"

using namespace Velder;

namespace Testing {
namespace {

constexpr double AnswerTimeout = 30;

LocalServer::Options ServerOptions(const std::string& directory, const char* configuration, const char* newPlayer,
                                   const char* supportToken) {
    LocalServer::Options options;
    options.configPath = directory + "/server/game.json";
    options.newPlayerPath = directory + "/server/player.json";
    options.supportToken = supportToken;
    options.packagesDirectory = directory + "/server/packages";
    options.clock = [] { return static_cast<std::int64_t>(Time::WallClock()); };
    // Both files are written while the `server` member is being initialised, so they exist before
    // the server receives its options.
    Files::WriteAtomically(options.configPath, configuration);
    Files::WriteAtomically(options.newPlayerPath, newPlayer);
    return options;
}

} // namespace

BackendTest::BackendTest()
    : server(ServerOptions(DataDirectory(), Configuration, NewPlayer, SupportToken)),
      appEvents(Spawn("{}")->AddComponent<TestAppEvents>()),
      client(Make<Tessaro::Network::CurlHttpClient>(appEvents)) {
    Host::Transfers::RunInSteps(Time::RealtimeSinceStartup);
}

BackendTest::~BackendTest() {
    client->Dispose();
    Host::Transfers::RunInSteps(nullptr);
}

void BackendTest::Settle() {
    do {
        // A timeout ends only this function; the calling test goes on.
        ASSERT_TRUE(Host::Transfers::Finish(AnswerTimeout));
        // The frame lets answers take effect, which may start new requests, so the count is read
        // after it.
        RunFrames(1);
    } while (Host::Transfers::InFlight() > 0);
}

void BackendTest::RunUnanswered(float seconds) {
    constexpr float Slice = 0.25f;
    // Time passes in whole slices: 0.3 seconds run two of them, 0.5 seconds.
    for (float elapsed = 0; elapsed < seconds; elapsed += Slice) {
        RunSeconds(Slice);
        Host::Transfers::Finish(0);
    }
    RunFrames(1);
}

} // namespace Testing
