/*
 * Queues metrics, logs and tracks in an event tracker, lets it post them to a local server and
 * reads the JSON bodies back. The answers for a path are scripted before anything is sent, and
 * they decide whether a batch is finished or returns to the queue. Posts are set off by a direct
 * Update, by an immediate log or by stepping the scheduler by hand. Settle must follow before
 * requests or callbacks are checked.
 */
#include "backend_support/backend_test.h"
#include "framework/backend/metrics/http_server_event_tracker.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/json/json_attr_parser.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::ServerEvents;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAre;

namespace {

class ServerEventTrackerTest : public Testing::BackendTest {
protected:
    // The address is supplied through a callback, which one test replaces with another form of it.
    // The environment set here is what the metric tags and the log context are expected to carry.
    ServerEventTrackerTest() {
        tracker->GetBaseUrlCallback = [this] { return server.Origin(); };
        tracker->Environment = "dev";
    }

    // Parses the newest post to the path and passes over earlier ones. It returns null if nothing
    // was posted there, so the tests assert the result before they read from it.
    Ref<Attributes::AttrDic> LastBody(const std::string& path) {
        const auto posted = server.Requests().To(path);
        return posted.empty() ? nullptr : Attributes::JsonAttrParser().ParseString(posted.back().body)->AsDic();
    }

    // Moves only when a test calls its Update, so intervals pass without real waiting. Most tests
    // leave it alone and update the tracker directly.
    const Ref<Utils::UpdateScheduler> scheduler = Make<Utils::UpdateScheduler>();
    const Ref<HttpServerEventTracker> tracker =
        Make<HttpServerEventTracker>(scheduler, Ref<Network::IHttpClient>(client));
};

TEST_F(ServerEventTrackerTest, MetricsGoByKindWithTheEnvironmentAndNothingPendingSendsNothing) {
    tracker->Update();
    Settle();
    EXPECT_THAT(server.Requests().All(), IsEmpty());

    server.Intervene().Answer("/rtmp/metrics", {});
    std::vector<int> answered;
    // Carries one tag of its own, so the environment tag is expected behind it, at index 1.
    tracker->SendMetric(Make<Metric>(MetricType::Counter, "match_start", 1, std::vector<std::string>{"a"},
                                     Base::ErrorDelegate{&owner, [&](const Base::Error&) { answered.push_back(1); }}));
    tracker->SendMetric(Make<Metric>(MetricType::Counter, "match_end", 1));
    tracker->SendMetric(Make<Metric>(MetricType::Gauge, "players", 8));
    tracker->Update();
    Settle();

    const Ref<Attributes::AttrDic> body = LastBody("/rtmp/metrics");
    ASSERT_TRUE(body);
    // LastBody reads a single post, so finding both counters and the gauge in it shows that the
    // two kinds travel together, each in its own list.
    EXPECT_EQ(body->Get("counters")->AsList()->Count(), 2);
    EXPECT_EQ(body->Get("gauges")->AsList()->Count(), 1);
    const Ref<Attributes::Attr> tags = body->Get("counters")->AsList()->Get(0)->AsDic()->Get("tags");
    EXPECT_EQ(tags->AsList()->Get(1)->AsValue()->ToString(), "environment:dev");
    EXPECT_THAT(answered, ElementsAre(1));
}

TEST_F(ServerEventTrackerTest, FailedLogsComeBackBehindNewerOnesAndAnImmediateLogWaitsForTheOneOnItsWay) {
    // Scripted answers are used up in order: the first post to the path fails and the second
    // succeeds.
    server.Intervene().Fail("/rtmp/logs", 500);
    server.Intervene().Answer("/rtmp/logs", {});
    // The flag sends the log at once, without a call to Update. The second log is queued while
    // this one is still on its way, so it has to wait for the answer.
    tracker->SendLog(Make<Log>(LogLevel::Error, "first"), true);
    tracker->SendLog(Make<Log>(LogLevel::Info, "second"), true);
    Settle();

    const Ref<Attributes::AttrDic> body = LastBody("/rtmp/logs");
    ASSERT_TRUE(body);
    std::vector<std::string> messages;
    for (const Ref<Attributes::Attr>& log : body->Get("logs")->AsList()) {
        messages.push_back(log->AsDic()->GetValue("message")->ToString());
    }
    EXPECT_THAT(messages, ElementsAre("second", "first"));
    // The first post held "first" alone. After its failure the second post held "second" followed
    // by the returned "first".
    EXPECT_THAT(server.Requests().To("/rtmp/logs"), SizeIs(2));
    EXPECT_EQ(
        body->Get("logs")->AsList()->Get(0)->AsDic()->Get("context")->AsDic()->GetValue("environment")->ToString(),
        "dev");
    EXPECT_FALSE(tracker->HasPendingData());
}

TEST_F(ServerEventTrackerTest, EachTracksBatchIsSettledByItsOwnAnswer) {
    server.Intervene().Fail("/rtmp/tracks", 500);
    server.Intervene().Answer("/rtmp/tracks", {});
    server.Intervene().Answer("/rtmp/tracks", {});
    std::vector<std::string> answered;
    // The name is captured by value because the delegate outlives the call that makes it. The list
    // is captured by reference and lives until the test ends.
    const auto note = [&](const std::string& name) {
        return Base::ErrorDelegate{&owner, [&answered, name](const Base::Error&) { answered.push_back(name); }};
    };
    tracker->SendTrack("first", Make<Attributes::AttrDic>(), note("first"));
    // Updating after each track puts the two in separate batches that are under way at the same
    // time.
    tracker->Update();
    tracker->SendTrack("second", Make<Attributes::AttrDic>(), note("second"));
    tracker->Update();
    Settle();
    ASSERT_THAT(answered, SizeIs(1)) << "the batch that was taken, and only that one";
    // Either batch may meet the scripted failure, so the test works out from the one callback
    // which of them failed.
    const std::string failed = answered[0] == "first" ? "second" : "first";

    tracker->Update();
    Settle();
    // Collects the event types over all posts in the order the server recorded them. If "first"
    // was accepted at once, the three are "first" and "second" in either order, then "second"
    // again.
    std::vector<std::string> posted;
    for (const LocalServer::Exchange& exchange : server.Requests().To("/rtmp/tracks")) {
        for (const Ref<Attributes::Attr>& ev :
             Attributes::JsonAttrParser().ParseString(exchange.body)->AsDic()->Get("events")->AsList()) {
            posted.push_back(ev->AsDic()->GetValue("type")->ToString());
        }
    }
    // The two first batches go out together, so the server may record them in either order.
    EXPECT_THAT(posted, UnorderedElementsAre(failed, failed, answered[0])) << "only the failed batch is sent again";
    // Stops the test before posted[2] is read from a list that is too short.
    ASSERT_THAT(posted, SizeIs(3));
    EXPECT_EQ(posted[2], failed);
    // The callback of the failed batch stays silent until the retry is accepted, and that of the
    // accepted batch does not run twice.
    EXPECT_THAT(answered, ElementsAre(answered[0], failed));
    EXPECT_FALSE(tracker->HasPendingData());
}

TEST_F(ServerEventTrackerTest, TracksGoEveryTenSecondsWithTheCommonDataOfTheHostAndThePlatform) {
    // The address ends in a slash here, and the post is still expected under /rtmp/tracks.
    tracker->GetBaseUrlCallback = [this] { return server.Origin() + "/"; };
    tracker->Platform = "android";
    // The listener adds a key of its own and also writes "plat". The tracker's Platform has to
    // win, so "android" is expected below.
    tracker->UpdateCommonTrackData.Add(&owner, [](const Ref<Attributes::AttrDic>& common) {
        common->SetValue("match", "m1");
        common->SetValue("plat", "overwritten");
    });
    tracker->Start();
    tracker->SendTrack("match.end", Attributes::AttrDic::Of({{"winner", 2}}));

    // Nineteen steps of 0.5 make 9.5 seconds, just short of the interval. The single step after
    // the check completes the ten.
    for (int step = 0; step < 19; ++step) {
        scheduler->Update(0.5f, 0.5f);
    }
    Settle();
    EXPECT_THAT(server.Requests().All(), IsEmpty());
    scheduler->Update(0.5f, 0.5f);
    Settle();

    const Ref<Attributes::AttrDic> body = LastBody("/rtmp/tracks");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Get("common")->AsDic()->GetValue("match")->ToString(), "m1");
    EXPECT_EQ(body->Get("common")->AsDic()->GetValue("plat")->ToString(), "android");
    const Ref<Attributes::AttrDic> ev = body->Get("events")->AsList()->Get(0)->AsDic();
    // Compares the whole list of keys with its order, so an added key, such as one for a number,
    // would fail here.
    EXPECT_EQ(ev->Keys(), (std::vector<std::string>{"type", "ts", "data"})) << "an unnumbered event";
    EXPECT_EQ(ev->GetValue("type")->ToString(), "match.end");
    EXPECT_EQ(ev->Get("data")->AsDic()->GetValue("winner")->ToInt(), 2);
    EXPECT_THAT(server.Requests().All(), SizeIs(1)) << "nothing else was pending";
}

} // namespace
