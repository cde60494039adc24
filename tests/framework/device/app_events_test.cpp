/*
 * Drives the application event service from the host's side and compares the order of the notes
 * that its callbacks leave. Launch makes the service, subscribes to its events and runs two
 * frames; a test then pauses, closes, signals or kills the application. Many tests call TakeNotes
 * first, so that the opening noted at launch does not mix with what follows. Whether a test runs a
 * frame before it looks at the notes is part of the check, because some events have to arrive
 * within the host's own call.
 */
#include "device_test.h"

#include "engine/core/preferences.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/native/curl_http_client.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/device/appevents/app_events_installer.h"
#include "framework/device/appevents/platform/ios_app_events.h"
#include "framework/device/appevents/tessaro_app_events.h"
#include "framework/scriptevents/bridges/app_events_bridge.h"
#include "host/android/activity.h"
#include "host/lifecycle/lifecycle.h"
#include "server/server.h"

#include <csignal>

using namespace Tessaro::AppEvents;
using namespace Velder;
using testing::ElementsAre, testing::IsEmpty, testing::Values, testing::WithParamInterface;

namespace {

class AppEventsTest : public DeviceTest {
protected:
    // The launch text is set before the service is made and the callbacks are added before the two
    // frames run, so an opening that comes with those frames is noted by the time this returns.
    void Launch(const std::string& launchText = {}) {
        Host::Lifecycle::SetLaunchText(launchText);
        events = Make<TessaroAppEvents>();
        // The two priorities are added in the reverse of the order the tests expect: 5 runs before
        // -5, whichever was added first.
        events->WillGoBackground().Add(-5, Note("background, late"));
        events->WillGoBackground().Add(5, Note("background"));
        events->WasOnBackground().Add(0, Note("back"));
        events->WasCovered().Add(Note("covered"));
        events->ReceivedMemoryWarning().Add(Note("memory"));
        events->ApplicationQuit().Add(Note("quit"));
        // The source's text follows the word, so a source without a link is noted as "opened "
        // with a trailing blank.
        events->OpenedFromSource().Add(
            &owner, [this](const AppSource& source) { notes.push_back("opened " + source.ToString()); });
        RunFrames(2);
    }

    Ref<IAppEvents> events;
};

class PhoneAppEventsTest : public AppEventsTest, public WithParamInterface<RuntimePlatform> {
protected:
    // The platform has to be in place before the test body calls Launch, which makes the service.
    PhoneAppEventsTest() { RunOn(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Platforms, PhoneAppEventsTest,
                         Values(RuntimePlatform::Android, RuntimePlatform::IPhonePlayer));

TEST_P(PhoneAppEventsTest, ALaunchPayloadOpensOnceAndMinimisingNeedsNoFurtherFrame) {
    Launch("tq_origin=push_notification&event=gift");
    EXPECT_THAT(TakeNotes(), ElementsAre("opened push://localhost/??event=gift"));

    // No frame runs between the pause and the check, so both background callbacks must run inside
    // SetPaused. A minimised game may get no further frame in which to save.
    Application::SetPaused(true);
    EXPECT_THAT(TakeNotes(), ElementsAre("background", "background, late"));

    // Coming back opens again, but with an empty source: the launch payload was used up by the
    // first opening and must not be delivered twice.
    Application::SetPaused(false);
    Host::Lifecycle::WarnOfLowMemory();
    RunFrames(1);
    EXPECT_THAT(TakeNotes(), ElementsAre("back", "opened ", "memory"));
}

// Nothing pauses the application here, so the background notes must come from closing itself,
// ahead of "quit". Work that is done on going to the background therefore also happens when the
// game is closed outright.
TEST_P(PhoneAppEventsTest, ClosingGoesToTheBackgroundBeforeItQuits) {
    Launch();
    TakeNotes();

    Host::Lifecycle::Close();

    EXPECT_THAT(notes, ElementsAre("background", "background, late", "quit"));
}

TEST_F(AppEventsTest, ATerminationSignalLetsTheLastRequestsArrive) {
    using namespace Tessaro::Network;
    LocalServer::Server server;
    Launch();
    // The client is given the component that Launch created, so it cannot be made earlier.
    const auto client = Make<CurlHttpClient>(FindObjectOfType<BaseAppEvents>());
    // Two requests are sent, so a shutdown that waits for just the first one fails the count
    // below.
    const auto send = [&] {
        client->Send(Make<HttpRequest>(server.Origin() + "/last"));
        client->Send(Make<HttpRequest>(server.Origin() + "/last"));
    };
    events->RegisterWillGoBackground(0, {&owner, send});
    Host::Lifecycle::AttachWindow({});

    // The default action of SIGTERM would end the test process, so a handler must be installed by
    // now. The request to quit is looked at after one more frame.
    std::raise(SIGTERM);
    RunFrames(1);
    ASSERT_TRUE(Application::IsQuitRequested());
    Host::Lifecycle::Close();

    // No frame runs after Close, so both requests must have reached the server by the time it
    // returned.
    EXPECT_EQ(server.Requests().To("/last").size(), 2u);
}

TEST_F(AppEventsTest, KillingTheGameAnnouncesTheQuitOnceAndStillSaves) {
    Launch();
    TakeNotes();

    // Closing alone gives the background notes and then "quit". Here "quit" comes first, and the
    // later Close adds the background pair without a second "quit".
    events->KillGame();
    ASSERT_TRUE(Application::IsQuitRequested());
    Host::Lifecycle::Close();

    EXPECT_THAT(notes, ElementsAre("quit", "background", "background, late"));
}

TEST_F(AppEventsTest, AndroidTellsCoveredFromStoppedAndIgnoresMildMemoryPressure) {
    Launch();
    TakeNotes();

    Host::Activity::NotifyPaused();
    // This level of memory pressure leaves no "memory" note, unlike WarnOfLowMemory in the other
    // tests.
    Host::Activity::NotifyTrimMemory(20);
    Host::Activity::NotifyResumed();
    // The activity's notices wait for the next frame. The frame then tells a pause that was
    // followed directly by a resume as "covered", not as "back".
    EXPECT_THAT(notes, IsEmpty());
    RunFrames(1);

    EXPECT_THAT(notes, ElementsAre("background", "background, late", "covered"));
}

TEST_F(AppEventsTest, AnUnknownOriginOpensNothingAndLosesNoOtherEvent) {
    Launch("zarn://first");
    Application::SetPaused(true);
    TakeNotes();
    // The error must be announced before the frame in which the service meets the unknown origin
    // and logs it.
    ExpectLoggedError("key");

    Host::Lifecycle::SetLaunchText("tq_origin=pigeon");
    Host::Activity::NotifyResumed();
    Host::Lifecycle::WarnOfLowMemory();
    RunFrames(1);

    // The failed opening costs just its own note: "back" and "memory", which arrive in the same
    // frame, still come through, and Source keeps the last link that could be read.
    EXPECT_THAT(notes, ElementsAre("back", "memory"));
    EXPECT_EQ(events->Source()->ToString(), "zarn://first");
}

TEST_F(AppEventsTest, IosActsOnTheChangeOfStatus) {
    RunOn(RuntimePlatform::IPhonePlayer);
    Launch();
    TakeNotes();
    const auto component = FindObjectOfType<IosAppEvents>();

    // Five statuses leave four notes, and no frame runs in between. Both willGoBackground and
    // BACKGROUND arrive, yet the background pair is noted once.
    for (const char* status : {"willGoBackground", "memorywarning", "ACTIVE", "BACKGROUND", "ACTIVE"}) {
        component->NotifyStatus(status);
    }

    EXPECT_THAT(notes, ElementsAre("background", "background, late", "memory", "covered"));
    EXPECT_THROW(component->NotifyStatus("asleep"), FormatException);
}

TEST_F(AppEventsTest, TheEngineOnlyHostOpensOnceAndForgetsTheLaunchLink) {
    RunOn(RuntimePlatform::Desktop);
    Launch("zarn://support?token=secret");
    Application::SetPaused(true);
    Application::SetPaused(false);

    EXPECT_THAT(notes, ElementsAre("opened zarn://support?token=secret", "background", "background, late", "back"));
    // The link can carry a token, so it must not stay in the preferences once it has been opened.
    // The resume above does not open it a second time either.
    EXPECT_FALSE(Preferences::HasKey("SourceApplicationKey"));
}

// The name is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the first suspension. The notes are passed by pointer and
// must live until the routine ends.
Routine NoteOverTwoFrames(std::vector<std::string>* notes, std::string name) {
    notes->push_back(name + " begins");
    co_yield NextFrame{};
    notes->push_back(name + " ends");
}

TEST_F(AppEventsTest, TheRoutinesAfterLoadingRunByPriorityAfterTheCallbacks) {
    Launch();
    TakeNotes();
    // The lower priority is added first, so the expected order cannot come from the order of
    // adding.
    events->AfterGameWasLoaded().Add(1, {&owner, [this] { return NoteOverTwoFrames(&notes, "low"); }});
    events->AfterGameWasLoaded().Add(2, {&owner, [this] { return NoteOverTwoFrames(&notes, "high"); }});
    events->RegisterGameWasLoaded(0, Note("loaded"));

    events->TriggerGameWasLoaded();
    // Each routine needs a frame between its two notes. Had they run side by side, "low begins"
    // would stand before "high ends".
    RunFrames(6);

    EXPECT_THAT(notes, ElementsAre("loaded", "high begins", "high ends", "low begins", "low ends"));
}

TEST_F(AppEventsTest, ADisposedServiceIsSilentAndSafe) {
    Launch();
    TakeNotes();

    events->Dispose();
    // After Dispose, registering and triggering are still allowed calls; they do nothing instead
    // of throwing.
    events->RegisterWillGoBackground(0, Note("too late"));
    events->TriggerWillGoBackground();
    RunFrames(2);
    Application::SetPaused(true);
    RunFrames(1);

    EXPECT_THAT(notes, IsEmpty());
    EXPECT_FALSE(events->Source());
}

TEST_F(AppEventsTest, TheInstallerHandsOutOneServiceAndOneBridgeUnderEachOfTheirNames) {
    using namespace Tessaro;
    Dependency::DependencyContainer container;
    container.Install(Make<AppEventsInstaller>());

    const Ref<IAppEvents> service = container.Resolve<IAppEvents>();
    ASSERT_TRUE(service.Is<TessaroAppEvents>());
    // The handles have different interface types, so both are converted to Object to compare
    // whether they lead to the same instance.
    EXPECT_EQ(container.Resolve<IDisposable>().As<Object>(), service.As<Object>());
    const Ref<ScriptEvents::AppEventsBridge> bridge = container.Resolve<ScriptEvents::AppEventsBridge>();
    ASSERT_TRUE(bridge);
    const auto bridges = container.ResolveList<ScriptEvents::IScriptEventsBridge>();
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_EQ(bridges[0].As<Object>(), bridge.As<Object>());
}

} // namespace
