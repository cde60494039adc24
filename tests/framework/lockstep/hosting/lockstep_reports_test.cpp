/*
 * Plays a match between two joined players on a tiny match host and follows its telemetry to a
 * test HTTP server. The match server hands metrics, tracks and logs to three callbacks, which pass
 * them to one HTTP event tracker, and the test reads the posted bodies back by path. The match has
 * to end, the tracker has to be updated and the client has to settle, in that order, before the
 * bodies are read.
 */
#include "backend_support/backend_test.h"
#include "framework/backend/metrics/http_server_event_tracker.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/attributes/attr.h"
#include "framework/lockstep/lockstep_messages.h"
#include "framework/lockstep/lockstep_network_client.h"
#include "framework/lockstep/lockstep_network_server.h"
#include "framework/lockstep/match/local_matchmaking_service.h"
#include "framework/lockstep/match/tiny_match_host.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::Lockstep;

namespace Testing {
namespace {

class LockstepReports : public BackendTest {
protected:
    LockstepReports() { UseAssets("framework/lockstep/assets"); }

    /// Everything posted to the path, as one text.
    std::string Posted(const std::string& path) {
        // Bodies are joined in the order the server lists them. A path that got no request gives
        // an empty text, so a search for an event name fails there.
        std::string posted;
        for (const auto& exchange : server.Requests().To(path)) {
            posted += exchange.body;
        }
        return posted;
    }
};

TEST_F(LockstepReports, TheMatchServersMetricsTracksAndLogsReachTheBackend) {
    const auto host = Make<TinyMatchHost>(TinyMatchHost::Options{.Matchmaking = true, .FinishTurn = 100});
    // What a hosting program makes with `CreateHttpServerEventTracker`, behind the match server's three sinks.
    const auto reports =
        Make<ServerEvents::HttpServerEventTracker>(Make<Utils::UpdateScheduler>(), Ref<Network::IHttpClient>(client));
    reports->GetBaseUrlCallback = [this] { return server.Origin(); };
    // The three sinks capture the tracker by value, so they share its ownership and it lives as
    // long as the match server holds them.
    host->Server->SendMetric = [reports](const Ref<ServerEvents::Metric>& metric) { reports->SendMetric(metric); };
    host->Server->SendTrack = [reports](const std::string& name, const Ref<AttrDic>& data,
                                        Base::ErrorDelegate answered) {
        reports->SendTrack(name, data, std::move(answered));
    };
    host->Server->SendLog = [reports](const Ref<ServerEvents::Log>& log, bool immediate) {
        reports->SendLog(log, immediate);
    };
    // The added bonus makes the judged results differ from those the players sent, and that
    // difference turns the closing event into match_corrected.
    host->Judge = [](LockstepNetworkServer::PlayerResultsMap& results, const Ref<AttrDic>& customData) {
        results.At(0)->AsDic()->SetValue("bonus", 1);
        customData->SetValue("duration", 10);
    };
    const auto first = host->Join();
    const auto second = host->Join();
    ASSERT_TRUE(host->RunUntil([&] { return host->AllEnded(); }, 60));
    // The tracker has a scheduler of its own that nothing here steps, so it is updated by hand.
    reports->Update();
    Settle();

    const std::string metrics = Posted("/rtmp/metrics");
    EXPECT_NE(metrics.find("multiplayer.lockstep.match_start"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("multiplayer.lockstep.match_corrected"), std::string::npos) << metrics;
    const std::string tracks = Posted("/rtmp/tracks");
    EXPECT_NE(tracks.find("match_result_corrected"), std::string::npos) << tracks;
    const std::string logs = Posted("/rtmp/logs");
    EXPECT_NE(logs.find("Lockstep: Ended"), std::string::npos) << logs;
    // The backend learns of the players by digest, never by the tokens that play their seats.
    for (const auto& player : {first, second}) {
        const std::string& token = player->Network->PlayerId;
        EXPECT_NE(tracks.find(PlayerTokenDigest(token)), std::string::npos);
        EXPECT_EQ((metrics + tracks + logs).find(token), std::string::npos);
    }
    host->Dispose();
}

} // namespace
} // namespace Testing
