/*
 * Sends requests through a timing HTTP client to a local server, feeds frame times in by hand, and
 * checks the reports that come out when the application events are raised. The decorator counts
 * requests by address and status code, and the collector turns those counts and its own frame
 * figures into events. A callback gathers the events in a list that the tests then index, so it
 * has to be in place before an event is raised. Settle comes before the counts are read, because
 * the answers arrive asynchronously.
 */
#include "backend_support/backend_test.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "framework/backend/quality/quality_stats.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/hardware/empty_device_info.h"
#include "support/missing_argument.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::QualityStats;
using testing::SizeIs;

namespace {

class QualityStatsTest : public Testing::BackendTest {
protected:
    Ref<Network::HttpRequest> Get(const std::string& path) {
        return Make<Network::HttpRequest>(server.Origin() + path);
    }

    // One reported event. The data is held by reference, so it can still be read after the
    // callback has returned.
    struct Tracked {
        std::string name;
        Ref<Attributes::AttrDic> data;
    };

    // Wraps the fixture's own client, so a request sent through it is measured and still reaches
    // the local server.
    const Ref<QualityStatsHttpClient> timed = Make<QualityStatsHttpClient>(Ref<Network::IHttpClient>(client));
    const Ref<Hardware::EmptyDeviceInfo> device = Make<Hardware::EmptyDeviceInfo>();
    const Ref<TessaroQualityStats> stats =
        Make<TessaroQualityStats>(device, Ref<AppEvents::IAppEvents>(appEvents), nullptr);
    // Has to run before the event under test is raised, since reports sent earlier are not
    // gathered. The third argument of the callback is dropped.
    void TrackInto() {
        stats->TrackEvent = {&owner, [this](const std::string& name, const auto& data, const auto&) {
                                 tracked.push_back({name, data});
                             }};
    }

    // An index past the gathered reports makes at() throw, so the tests assert the size of the
    // list first.
    Ref<Attributes::AttrDic> Client(std::size_t report) const {
        return tracked.at(report).data->Get("client")->AsDic();
    }

    std::vector<Tracked> tracked;
};

TEST_F(QualityStatsTest, GoingToTheBackgroundReportsEachAddressAndCodeWithoutItsSessionAndThenTheDevice) {
    stats->AddQualityStatsHttpClient(timed);
    TrackInto();
    // Fails one request only. Of the three sent below, one gets 503 and the other two fall through
    // to the server's 404, which gives the call counts 1 and 2.
    server.Intervene().Fail("/ping", 503, 1);
    for (int call = 0; call < 3; ++call) {
        timed->Send(Get("/ping?session_id=secret&x=1"), {});
    }
    // Captured by reference in the callback below, so Settle must deliver the answer while this
    // variable still exists.
    int answered = 0;
    timed->Send(Make<Network::HttpRequest>(), {&owner, [&](const Ref<Network::HttpResponse>&) { ++answered; }});
    Settle();
    EXPECT_EQ(answered, 1) << "a request without an address is passed on";
    ASSERT_THAT(timed->getStats(), SizeIs(1)) << "but not counted";
    EXPECT_THAT(timed->getStats()[0].second.Requests, SizeIs(2)) << "one entry for each status code";

    appEvents->TriggerWillGoBackground();
    // Two events for the one address, one for each status code, and then the device snapshot.
    ASSERT_THAT(tracked, SizeIs(3));
    EXPECT_EQ(tracked[0].name, "client_performance.http_request");
    const Ref<Attributes::AttrDic> performance = Client(0)->Get("performance")->AsDic();
    // The value of session_id is blanked while its key and the other parameters stay, so addresses
    // that differ by session alone read the same.
    EXPECT_EQ(performance->GetValue("url")->ToString(), server.Origin() + "/ping?session_id=&x=1");
    EXPECT_EQ(performance->GetValue("code")->ToString(), "404") << "the local server knows no such address";
    EXPECT_EQ(performance->GetValue("number_calls")->ToInt(), 2);
    const Ref<Attributes::AttrDic> failed = Client(1)->Get("performance")->AsDic();
    EXPECT_EQ(failed->GetValue("code")->ToString(), "503");
    EXPECT_EQ(failed->GetValue("number_calls")->ToInt(), 1);
    // Real timings differ from run to run, so the two averages are compared with each other and
    // not with fixed numbers.
    EXPECT_GE(performance->GetValue("avg_time")->ToDouble(), performance->GetValue("avg_trans_time")->ToDouble());
    EXPECT_EQ(tracked[2].name, "client_performance.stats");
    EXPECT_TRUE(tracked[2].data->Get("client")->AsDic()->ContainsKey("device_stats"));
    EXPECT_THAT(timed->getStats(), SizeIs(0)) << "each report covers the requests since the one before";
    stats->Dispose();
}

TEST_F(QualityStatsTest, AReportWithoutRequestsIsTheSnapshotAloneAndTheTimeToMapLeavesOnceAfterLoading) {
    TrackInto();
    RunFrames(1);
    // The collector is updated by hand after the frame has run, so that it sees the delta time of
    // that frame.
    stats->Update();
    const float step = Time::DeltaTime();
    // With a step of zero the average below would be zero whatever the divisor, and the check
    // would prove nothing.
    ASSERT_GT(step, 0);
    appEvents->TriggerWillGoBackground();
    ASSERT_THAT(tracked, SizeIs(1));
    EXPECT_EQ(tracked[0].name, "client_performance.stats");
    const Ref<Attributes::AttrDic> performance = Client(0)->Get("performance")->AsDic();
    EXPECT_FALSE(performance->ContainsKey("time_to_map")) << "the game has not loaded yet";
    EXPECT_EQ(performance->GetValue("total_data_downloaded")->ToFloat(), 0);
    // One update adds one step to the sum and raises the count from one to two, hence half a step.
    EXPECT_FLOAT_EQ(performance->GetValue("avg_frame")->ToFloat(), step / 2) << "the count of frames starts at one";
    EXPECT_EQ(performance->GetValue("variance_frame")->ToFloat(), 0);
    const Ref<Attributes::AttrDic> network = Client(0)->Get("network_stats")->AsDic();
    EXPECT_EQ(network->GetValue("proxy_host")->ToString(), "");
    EXPECT_EQ(network->GetValue("port_proxy")->ToInt(), -1);

    // Game time that passes before loading is reported, so the time to map has to come to at least
    // these two seconds.
    RunSeconds(2);
    appEvents->TriggerGameWasLoaded();
    appEvents->TriggerWillGoBackground();
    // The second trigger follows with no new load between: report 1 carries the time to map and
    // report 2 must not.
    appEvents->TriggerWillGoBackground();
    ASSERT_THAT(tracked, SizeIs(3));
    const Ref<Attributes::AttrDic> loaded = Client(1)->Get("performance")->AsDic();
    ASSERT_TRUE(loaded->ContainsKey("time_to_map"));
    EXPECT_GE(loaded->GetValue("time_to_map")->ToDouble(), 2);
    EXPECT_FALSE(Client(2)->Get("performance")->AsDic()->ContainsKey("time_to_map"));
    stats->Dispose();
}

// The background's frames advance no game time: counted, they would pull the mean and the variance towards nought.
TEST_F(QualityStatsTest, FramesInTheBackgroundStayOutOfTheFrameFigures) {
    RunFrames(1);
    stats->Update();
    const float step = Time::DeltaTime();
    ASSERT_GT(step, 0);
    Application::SetPaused(true);
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        stats->Update();
    }
    Application::SetPaused(false);
    RunFrames(1);
    stats->Update();
    // Two frames count, the one before the pause and the one after it, and the count starts at
    // one, so the divisor is 3. Counting the three paused frames would make it 6.
    EXPECT_FLOAT_EQ(stats->GetAverageFrameTime(), (step + Time::DeltaTime()) / 3);
    EXPECT_EQ(stats->GetVarianceFrameTime(), 0);
    stats->Dispose();
}

TEST_F(QualityStatsTest, TheInstallerTimesTheHttpClientAndMakesTheCollectorUnlessItIsSwitchedOff) {
    // Each setting gets a container of its own, so the bindings of the first pass cannot show up
    // in the second.
    for (const bool useEmpty : {false, true}) {
        const auto container = Make<Dependency::DependencyContainer>();
        // The plain client is bound before the installer runs. Resolving the same interface
        // afterwards shows whether the installer has put the decorator in its place.
        container->Bind<Network::IHttpClient>().ToInstance(Ref<Network::IHttpClient>(client));
        container->Bind<Hardware::IDeviceInfo>().ToInstance(Ref<Hardware::IDeviceInfo>(device));
        container->Bind<AppEvents::IAppEvents>().ToInstance(Ref<AppEvents::IAppEvents>(appEvents));
        container->Bind<Utils::IUpdateScheduler>().ToInstance(Make<Utils::UpdateScheduler>());
        const auto installer = Make<QualityStatsInstaller>();
        installer->Settings.UseEmpty = useEmpty;
        container->Install(installer);
        EXPECT_EQ(container->Resolve<Network::IHttpClient>().Is<QualityStatsHttpClient>(), !useEmpty) << useEmpty;
        EXPECT_EQ(container->HasBinding<TessaroQualityStats>(), !useEmpty) << useEmpty;
        container->Dispose();
    }
}

TEST_F(QualityStatsTest, TheDecoratorAndTheCollectorNeedWhatTheyMeasure) {
    // The helper yields the name of the argument that was reported missing, so these strings have
    // to match the names the constructors report.
    EXPECT_EQ(Testing::MissingArgument([] { Make<QualityStatsHttpClient>(nullptr); }), "_client");
    EXPECT_EQ(Testing::MissingArgument(
                  [&] { Make<TessaroQualityStats>(nullptr, Ref<AppEvents::IAppEvents>(appEvents), nullptr); }),
              "deviceInfo");
}

} // namespace
