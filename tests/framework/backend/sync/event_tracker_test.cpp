/*
 * Drives the event tracker, the command queue and their installers against a local server, and
 * judges them by the requests it recorded. Events travel by three routes: those that need no
 * session are posted to "unauthorized/track", system events go in the tracker's own batches to
 * "track", and game events become commands once the tracker has been given a queue. Apart from
 * urgent events, a test must call Send and then Settle before it looks at the server. The
 * installer tests bind the shared scheduler and client first, then install, then resolve, and
 * compare the result with the settings.
 */
#include "../login/login_fixture.h"
#include "framework/backend/sync/command_queue.h"
#include "framework/backend/sync/empty_command_queue.h"
#include "framework/backend/sync/server/stc_command.h"
#include "framework/backend/sync/server_sync_installer.h"
#include "framework/backend/tracking/empty_event_tracker.h"
#include "framework/backend/tracking/operations.h"
#include "framework/backend/tracking/server_events_installer.h"
#include "framework/backend/tracking/tessaro_event_tracker.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/scriptevents/bridges/app_events_bridge.h"
#include "framework/scriptevents/bridges/server_bridges.h"
#include "framework/scriptevents/processor/script_event_processor.h"
#include "support/json.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::ServerEvents;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::JsonValue;
using testing::Not;
using testing::SizeIs;

namespace {

// Holds a tracker and a queue that are not yet joined. A test that wants events to travel as
// commands sets the tracker's CommandQueue and starts the queue itself.
class EventTrackerTest : public Login::LoginFixture {
protected:
    // Does not log in, so that a test can look at what happens before there is a session; the
    // tests that need one call LogIn first.
    EventTrackerTest() {
        tracker->LoginData = Ref<Login::ILoginData>(login);
        tracker->HttpClient = client;
        tracker->DeviceInfo = device;
    }

    ~EventTrackerTest() override {
        tracker->Dispose();
        queue->Dispose();
    }

    /// The events of every batch posted to the path, oldest first.
    std::vector<Ref<AttrDic>> Posted(const std::string& path) {
        std::vector<Ref<AttrDic>> events;
        for (const LocalServer::Exchange& exchange : server.Requests().To(path)) {
            // A body is a dictionary with its events in a list, and the batches are joined into
            // one result. The size therefore counts events and not requests, and an event that was
            // sent twice appears twice.
            for (const Ref<Attr>& ev : JsonAttrParser().ParseString(exchange.body)->AsDic()->Get("events")->AsList()) {
                events.push_back(ev->AsDic());
            }
        }
        return events;
    }

    // Declared first, as the initializers of the tracker and the queue both use it.
    const Ref<Utils::UpdateScheduler> scheduler = Make<Utils::UpdateScheduler>();
    const Ref<TessaroEventTracker> tracker = Make<TessaroEventTracker>(scheduler);
    const Ref<ServerSync::CommandQueue> queue = Make<ServerSync::CommandQueue>(scheduler, client);
};

TEST_F(EventTrackerTest, EventsWithoutASessionGoAheadAndTheOthersWaitNumberedUntilThereIsOne) {
    // Of these three only "errors.sync" may go without a session; the other two are held back
    // until the login below.
    tracker->TrackSystemEvent("errors.sync");
    tracker->TrackSystemEvent("game.funnel");
    tracker->TrackSystemEvent("game.level_up");
    tracker->Send();
    Settle();

    const std::vector<Ref<AttrDic>> early = Posted("unauthorized/track");
    // The test tracked one event that can go now. The other is "game.start", which the tracker
    // adds by itself and puts first.
    ASSERT_THAT(early, SizeIs(2));
    EXPECT_EQ(early[0]->GetValue("type")->ToString(), "game.start");
    EXPECT_EQ(early[1]->GetValue("type")->ToString(), "errors.sync");
    // Numbers belong to the session's events, so one sent without a session has no "num" at all.
    EXPECT_FALSE(early[0]->ContainsKey("num"));
    EXPECT_THAT(Posted("track"), IsEmpty());

    ASSERT_FALSE(LogIn().HasError());
    tracker->Send();
    Settle();
    const std::vector<Ref<AttrDic>> later = Posted("track");
    ASSERT_THAT(later, SizeIs(2));
    // The waiting events are numbered from 1, and the two sent before the login have used up no
    // numbers.
    EXPECT_EQ(later[0]->GetValue("num")->ToInt(), 1);
    EXPECT_EQ(later[1]->GetValue("num")->ToInt(), 2);
    EXPECT_THAT(Posted("unauthorized/track"), SizeIs(2)) << "delivered events are not sent again";

    tracker->Reset();
    tracker->TrackSystemEvent("game.level_up");
    tracker->Send();
    Settle();
    ASSERT_THAT(Posted("track"), SizeIs(3));
    EXPECT_EQ(Posted("track").back()->GetValue("num")->ToInt(), 1) << "after a reset the numbers start again";
}

TEST_F(EventTrackerTest, GameEventsTravelAsCommandsWithTheDeviceAndResourcesAreNamedByTheirMovement) {
    ASSERT_FALSE(LogIn().HasError());
    device->Values.Uid = "devc0042-long";
    // From here on level-ups and resource operations go into the queue as commands and not into
    // the tracker's batches.
    tracker->CommandQueue = Ref<ServerSync::ICommandQueue>(queue);
    queue->LoginData = Ref<Login::ILoginData>(login);
    queue->Start();

    tracker->TrackLevelUp(4);
    ResourceOperation spent;
    spent.ResourceName = "coins";
    // The sign picks the event's name: a negative amount of "coins" becomes
    // "economy.coins_spending", and the amount is sent with its sign.
    spent.Amount = -5;
    spent.ItemId = "booster";
    tracker->TrackResource(spent);
    // Although it is tracked as a game event while a queue is set, this one still takes the route
    // without a session.
    tracker->TrackEvent("errors.sync");
    FunnelOperation step;
    step.Step = "10110";
    step.Type = "M3Level";
    // Marks the step as a system event, which keeps it out of the queue.
    step.System = true;
    tracker->TrackFunnel(step);
    // The queue and the tracker send separately, so both must be told to before the requests are
    // read.
    queue->Flush();
    queue->Send();
    tracker->Send();
    Settle();

    // The two commands are the level-up and the spending; the error and the funnel step went by
    // the tracker's own routes.
    EXPECT_THAT(server.Requests().Commands("event"), SizeIs(2));
    EXPECT_THAT(server.Requests().Events("game.level_up"), ElementsAre(HasSubstr("devc0042-long")));
    EXPECT_THAT(server.Requests().Events("economy.coins_spending"), ElementsAre(HasSubstr("-5")));
    const std::vector<Ref<AttrDic>> unauthorized = Posted("unauthorized/track");
    ASSERT_THAT(unauthorized, SizeIs(2));
    // Index 1, because "game.start" comes before it on this path.
    EXPECT_EQ(unauthorized[1]->GetValue("type")->ToString(), "errors.sync");
    const std::vector<Ref<AttrDic>> batched = Posted("track");
    ASSERT_THAT(batched, SizeIs(1)) << "a system funnel step goes in the tracker's own batch";
    EXPECT_EQ(batched[0]->GetValue("type")->ToString(), "game.funnel");
    EXPECT_EQ(batched[0]->Get("data")->AsDic()->Get("funnel")->AsDic()->GetValue("step")->ToString(), "10110");
}

TEST_F(EventTrackerTest, AnUrgentEventGoesAtOnceAndIsDroppedAfterItsFirstAnswer) {
    ASSERT_FALSE(LogIn().HasError());
    server.Intervene().Fail("track", 503);
    std::vector<int> outcomes;
    // No Send follows: the call itself sets off the request.
    tracker->TrackUrgentSystemEvent("game.crash", nullptr,
                                    {&owner, [&](const Base::Error& error) { outcomes.push_back(error.Code); }});
    Settle();
    // The callback runs once, with the failure. An ordinary batch would keep its events after the
    // same 503 and leave their callbacks waiting.
    EXPECT_THAT(outcomes, ElementsAre(Not(0)));
    EXPECT_FALSE(tracker->Synced());
    tracker->Send();
    Settle();
    // The second Send makes no new request to "track", so the event was dropped and not put back
    // in line.
    EXPECT_THAT(server.Requests().To("track"), SizeIs(1));
}

TEST_F(EventTrackerTest, ABatchThatMayPassLaterWaitsWithItsNumberAndAnErrorAnswerDropsItWithThatError) {
    ASSERT_FALSE(LogIn().HasError());
    std::vector<std::pair<EventTrackerErrorType, int>> errors;
    tracker->GeneralError.Add(
        &owner, [&](EventTrackerErrorType type, const Base::Error& error) { errors.emplace_back(type, error.Code); });
    // Filled only when the event's fate is settled, so it tells a batch that waits from one that
    // was dropped.
    std::vector<int> outcomes;
    tracker->TrackSystemEvent("game.level_up", nullptr,
                              {&owner, [&](const Base::Error& error) { outcomes.push_back(error.Code); }});

    server.Intervene().Fail("track", 503);
    tracker->Send();
    Settle();
    EXPECT_THAT(outcomes, IsEmpty()) << "a failure that may pass keeps the event";
    EXPECT_FALSE(tracker->Synced());

    // The status is 400 but the body carries code 482, and 482 is what both the event's callback
    // and GeneralError receive.
    server.Intervene().Answer("track",
                              {.status = 400, .body = R"({"error": {"code": 482, "message": "Session lost"}})"});
    tracker->Send();
    Settle();
    const std::vector<Ref<AttrDic>> posted = Posted("track");
    ASSERT_THAT(posted, SizeIs(2));
    EXPECT_EQ(posted[0]->GetValue("num")->ToInt(), 1);
    EXPECT_EQ(posted[1]->GetValue("num")->ToInt(), 1) << "a retried event keeps its number";
    // Nothing is left to send, although the event was refused: an error answer settles a batch as
    // much as a success does.
    EXPECT_TRUE(tracker->Synced());
    EXPECT_THAT(outcomes, ElementsAre(482)) << "the body's error reaches the event";
    // One entry for two failed sends, since the 503 raises no general error. Code 482 is reported
    // as SessionLost.
    EXPECT_THAT(errors, ElementsAre(std::pair{EventTrackerErrorType::SessionLost, 482}));

    tracker->Send();
    Settle();
    EXPECT_THAT(Posted("track"), SizeIs(2)) << "an error answer drops the batch";
}

TEST_F(EventTrackerTest, ScriptsTrackEventsAndHearTheApplicationsWarningsAndQuit) {
    using namespace Tessaro::ScriptEvents;
    ASSERT_FALSE(LogIn().HasError());
    const auto processor = Make<ScriptEventProcessor>();
    // This bridge turns script actions into calls on the tracker; the next one turns the
    // application's events into script events.
    processor->RegisterBridge(Make<ServerEventsBridge>(tracker));
    processor->RegisterBridge(Make<AppEventsBridge>(appEvents));
    std::vector<std::string> heard;
    processor->RegisterHandler(IScriptEventProcessor::EventHandler{
        &owner, [&](const std::string& name, const Ref<Attr>&) { heard.push_back(name); }});

    // The action's "name" becomes the event's type, and its "args" become the data, so "step" lies
    // directly under "data".
    processor->Process("action.server.track", JsonValue(R"({"name": "game.story_seen", "args": {"step": 3}})"));
    tracker->Send();
    Settle();
    const std::vector<Ref<AttrDic>> tracked = Posted("track");
    ASSERT_THAT(tracked, SizeIs(1));
    EXPECT_EQ(tracked[0]->GetValue("type")->ToString(), "game.story_seen");
    EXPECT_EQ(tracked[0]->Get("data")->AsDic()->GetValue("step")->ToInt(), 3);

    appEvents->TriggerMemoryWarning();
    appEvents->TriggerApplicationQuit();
    // The action itself reaches the handlers of every event without a name, as no serializer turns it back.
    EXPECT_THAT(heard, ElementsAre("", "event.app.memory_warning", "event.app.quit"));
    processor->Dispose();
}

TEST_F(EventTrackerTest, TheInstalledQueueAndTrackerKnowEachOtherWhicheverIsResolvedFirst) {
    for (const bool queueFirst : {true, false}) {
        Dependency::DependencyContainer container;
        container.Bind<Utils::IUpdateScheduler>().ToInstance(scheduler);
        container.Bind<Network::IHttpClient>().ToInstance(client);
        container.Install(Make<ServerSync::ServerSyncInstaller>());
        container.Install(Make<ServerEventsInstaller>());
        // With queueFirst the queue exists before the tracker. Otherwise this is null, and
        // resolving the tracker is the first step; either order must end with the same pair.
        const Ref<ServerSync::ICommandQueue> first =
            queueFirst ? container.Resolve<ServerSync::ICommandQueue>() : nullptr;
        const auto installed = container.Resolve<IEventTracker>().As<TessaroEventTracker>();
        const auto installedQueue = container.Resolve<ServerSync::ICommandQueue>().As<ServerSync::CommandQueue>();
        ASSERT_TRUE(installed && installedQueue);
        // Compares the objects themselves: the tracker must hold the very queue that the container
        // hands out, not a second one.
        EXPECT_EQ(Ref<ServerSync::ICommandQueue>(installed->CommandQueue),
                  Ref<ServerSync::ICommandQueue>(installedQueue))
            << queueFirst;
        // The link back from the queue, a delegate through which it tracks its own system events.
        EXPECT_TRUE(installedQueue->TrackSystemEvent) << queueFirst;
        // Disposed in each round, since the scheduler is the fixture's and outlives the round's
        // container.
        installed->Dispose();
        installedQueue->Dispose();
    }
}

TEST_F(EventTrackerTest, TheSyncInstallerSetsTheQueueUpFromItsSettingsOrBindsAQueueThatNeverAnswers) {
    for (const bool useEmpty : {false, true}) {
        Dependency::DependencyContainer container;
        container.Bind<Utils::IUpdateScheduler>().ToInstance(scheduler);
        container.Bind<Network::IHttpClient>().ToInstance(client);
        container.Bind<AppEvents::IAppEvents>().ToInstance(appEvents);
        container.Bind<Login::ILoginData>().ToInstance(Ref<Login::ILoginData>(login));
        const auto installer = Make<ServerSync::ServerSyncInstaller>();
        // The numbers all differ, so a setting copied to the wrong field would show in the checks
        // below.
        installer->Settings = {.UseEmpty = useEmpty,
                               .IgnoreResponses = true,
                               .SendInterval = 7,
                               .MaxOutOfSyncInterval = 30,
                               .Timeout = 12,
                               .BackoffMultiplier = 2,
                               .PingEnabled = false};
        container.Install(installer);
        const Ref<ServerSync::ICommandQueue> resolved = container.Resolve<ServerSync::ICommandQueue>();
        const Ref<ServerSync::CommandReceiver> receiver = container.Resolve<ServerSync::CommandReceiver>();
        EXPECT_TRUE(receiver) << useEmpty;
        // Scripts get a bridge only to a real queue, while the receiver resolved above is there in
        // both cases.
        EXPECT_EQ(container.HasBinding<ScriptEvents::IScriptEventsBridge>(), !useEmpty);
        if (useEmpty) {
            ASSERT_TRUE(resolved.Is<ServerSync::EmptyCommandQueue>());
            // The empty queue counts as synced and has no interval, so code that checks for unsent
            // commands finds none.
            EXPECT_EQ(resolved->SendInterval(), 0);
            EXPECT_TRUE(resolved->Synced());
            bool sent = false;
            // The delegate has no owner and refers to a local variable, which is enough here
            // because the queue drops it without a call.
            resolved->Send(Delegate<void()>::Unowned([&sent] { sent = true; }));
            EXPECT_FALSE(sent) << "a caller waiting on the empty queue is never answered";
            continue;
        }
        const auto installed = resolved.As<ServerSync::CommandQueue>();
        ASSERT_TRUE(installed);
        EXPECT_TRUE(installed->IgnoreResponses);
        EXPECT_EQ(installed->SendInterval(), 7);
        EXPECT_EQ(installed->MaxOutOfSyncInterval, 30);
        EXPECT_EQ(installed->Timeout, 12);
        EXPECT_EQ(installed->BackoffMultiplier, 2);
        EXPECT_FALSE(installed->PingEnabled());
        EXPECT_EQ(installed->AppEvents(), Ref<AppEvents::IAppEvents>(appEvents));
        EXPECT_EQ(Ref<Login::ILoginData>(installed->LoginData), Ref<Login::ILoginData>(login));
        // The queue must share the container's receiver, or handlers registered there would not
        // hear the commands that the queue receives.
        EXPECT_EQ(Ref<ServerSync::CommandReceiver>(installed->CommandReceiver), receiver);
        installed->Dispose();
    }
}

TEST_F(EventTrackerTest, WithTrackingOffNothingIsBridgedToScriptsAndATrackerAskedToWaitStartsWhenTheGameHasLoaded) {
    {
        // Nothing but the installer goes into this container: the empty tracker is resolved
        // without a scheduler, a client or login data.
        Dependency::DependencyContainer container;
        const auto installer = Make<ServerEventsInstaller>();
        installer->Settings.UseEmpty = true;
        container.Install(installer);
        const Ref<IEventTracker> empty = container.Resolve<IEventTracker>();
        EXPECT_TRUE(empty.Is<EmptyEventTracker>());
        // Reports success although it sends nothing, so a caller that checks the result goes on as
        // usual.
        EXPECT_TRUE(empty->Send());
        EXPECT_FALSE(container.HasBinding<ScriptEvents::IScriptEventsBridge>());
    }

    ASSERT_FALSE(LogIn().HasError());
    Dependency::DependencyContainer container;
    container.Bind<Utils::IUpdateScheduler>().ToInstance(scheduler);
    container.Bind<Network::IHttpClient>().ToInstance(client);
    container.Bind<AppEvents::IAppEvents>().ToInstance(appEvents);
    container.Bind<Login::ILoginData>().ToInstance(Ref<Login::ILoginData>(login));
    const auto installer = Make<ServerEventsInstaller>();
    // Leaves the start to the application's loaded event, which is why the app events had to be
    // bound above.
    installer->Settings.AutoStart = false;
    installer->Settings.SendInterval = 7;
    installer->Settings.Timeout = 12;
    installer->Settings.BackoffMultiplier = 2;
    container.Install(installer);
    const auto installed = container.Resolve<IEventTracker>().As<TessaroEventTracker>();
    ASSERT_TRUE(installed);
    EXPECT_TRUE(container.HasBinding<ScriptEvents::IScriptEventsBridge>());
    EXPECT_EQ(installed->SendInterval, 7);
    EXPECT_EQ(installed->Timeout, 12);
    EXPECT_EQ(installed->BackoffMultiplier, 2);

    // Looks on both paths, since events that need no session are posted elsewhere. The names are
    // grouped by path, not ordered by time across the two.
    const auto names = [this] {
        std::vector<std::string> found;
        for (const char* path : {"track", "unauthorized/track"}) {
            for (const Ref<AttrDic>& ev : Posted(path)) {
                found.push_back(ev->GetValue("type")->ToString());
            }
        }
        return found;
    };
    // Before the start even "game.start" is missing, so this Send has nothing to post.
    installed->Send();
    Settle();
    EXPECT_THAT(names(), IsEmpty()) << "nothing is tracked before the start";
    appEvents->TriggerGameWasLoaded();
    installed->Send();
    Settle();
    // The start adds "game.start" and the event that caused it adds "game.loaded"; the test
    // tracked neither itself.
    EXPECT_THAT(names(), ElementsAre("game.start", "game.loaded"));
    installed->Dispose();
}

} // namespace
