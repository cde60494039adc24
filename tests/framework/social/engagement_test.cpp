/*
 * Checks install attribution, video ads and the game center that answers locally. The attribution
 * and video ad tests install the services in a dependency container, drive them with events and
 * frames, and then compare the Host's recorded state and the strings that callbacks add to notes.
 * Both fixtures reset the Host in their constructors, because its state is reached without an
 * instance and would carry over between tests. Handlers are attached before the step that makes
 * them fire, and a frame is run before a deferred result is read. The game center tests need
 * neither container nor frames, since their answers arrive inside the call.
 */
#include "social_test.h"

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/appevents/platform/base_app_events.h"
#include "framework/social/gamecenter/empty_game_center.h"
#include "framework/social/gamecenter/game_center_records.h"
#include "framework/social/services/marketing/marketing_installer.h"
#include "framework/social/services/marketing/tessaro_apps_flyer.h"
#include "framework/social/services/marketing/tessaro_marketing_attribution_manager.h"
#include "framework/social/services/videoads/tessaro_video_ads_manager.h"
#include "framework/social/services/videoads/video_ads_installer.h"
#include "host/dialog/dialogs.h"
#include "host/social/attribution.h"
#include "host/social/video_ads.h"

using namespace Velder;
using namespace Tessaro;
using Base::Error;
namespace Dialogs = Host::Dialogs;

namespace {

// Serves as both input and expected output: the log's detail must repeat this text unchanged,
// while media_source and campaign are also compared after parsing.
constexpr const char* NonOrganic =
    R"({"af_status":"Non-organic","media_source":"pals","campaign":"spring","ad_id":"a1"})";

// Keeps appEvents and the inherited prefs for the whole test, so a second Run meets whatever the
// first one stored.
class AttributionTest : public SocialTest {
protected:
    AttributionTest() { Host::Attribution::Reset(); }

    /// A run of the application as its installers set it up, up to the end of the loading.
    Ref<Marketing::IMarketingAttributionManager> Run(bool debugMode) {
        // Each call builds new services in a new container, while appEvents and prefs are bound as
        // existing objects and carry over. After a second Run, the container member resolves only
        // the second set.
        container = Make<Dependency::DependencyContainer>();
        container->Bind<AppEvents::IAppEvents>().ToInstance(appEvents);
        container->Bind<Attributes::IAttrStorage>("persistent").ToInstance(prefs);
        container->Bind<Login::ILoginData>().ToInstance(Make<FixedLoginData>());
        const auto tracker = Make<Marketing::AppsFlyerInstaller>();
        tracker->Settings.ActiveOnAndroid = true;
        tracker->Settings.AndroidAppsFlyerKey = "dev-key";
        tracker->Settings.AndroidAppID = "net.zarn.game";
        container->Install(tracker);
        const auto installer = Make<Marketing::MarketingInstaller>();
        installer->Settings.DebugMode = debugMode;
        container->Install(installer);
        const auto manager = container->Resolve<Marketing::IMarketingAttributionManager>();
        // Attached before the load event fires, so that a log raised during loading is not missed.
        // A note is the event name, a space and the dictionary's text, the same form that the
        // expectations rebuild.
        manager->SetTrackEvent({&owner, [this](const std::string& name, const Ref<Attributes::AttrDic>& data, auto) {
                                    notes.push_back(name + " " + data->ToString());
                                }});
        appEvents->TriggerGameWasLoaded();
        // Gives work put off to the next frame its turn, so callers can check results as soon as
        // Run returns.
        RunFrames(1);
        return manager;
    }

    // Belongs to the test and not to one Run, which lets a test fire the load event again after
    // Run has returned.
    Ref<AppEvents::EmptyAppEvents> appEvents = Spawn("{}")->AddComponent<AppEvents::EmptyAppEvents>();
    Ref<Dependency::DependencyContainer> container;
};

TEST_F(AttributionTest, OnlyTheFirstRunIsANewInstallAndTheIdIsSentUnsigned) {
    Run(false);
    // Nothing in this test saves the flag, so finding it true shows that loading the game wrote
    // it.
    EXPECT_TRUE(prefs->Load(Marketing::TessaroMarketingAttributionManager::AppPreviouslyInstalledForMarketing)
                    ->AsValue()
                    ->ToBool());
    // A reference to live state, not a snapshot: the Debug check further down sees the change made
    // after this line.
    const Host::Attribution::State& library = Host::Attribution::Current();
    // The id lies above the largest signed 64-bit value, 9223372036854775807, and 616 below 2^64.
    // Passing through a signed type would turn it into -616, so this text shows that it stays
    // unsigned all the way.
    EXPECT_EQ(library.CustomerUserId, "18446744073709551000");
    EXPECT_EQ(library.DeveloperKey, "dev-key");
    EXPECT_EQ(library.AppId, "net.zarn.game");
    EXPECT_EQ(library.Receiver, "AppsFlyerTrackerCallbacks");
    EXPECT_EQ(library.TrackingStarts, 1);
    EXPECT_FALSE(library.Debug);
    container->Resolve<TessaroAppsFlyer>()->SetDebugMode(true);
    EXPECT_TRUE(library.Debug);

    // Loading again in the same run tracks nothing more.
    appEvents->TriggerGameWasLoaded();
    EXPECT_EQ(library.TrackingStarts, 1);
    EXPECT_TRUE(TakeNotes().empty());

    // Stops the test if the entity is absent, since the check after Dispose would otherwise pass
    // without proving that anything was removed.
    ASSERT_TRUE(VelderEntity::Find("AppsFlyerTrackerCallbacks"));
    container->Resolve<TessaroAppsFlyer>()->Dispose();
    RunFrames(1);
    EXPECT_FALSE(VelderEntity::Find("AppsFlyerTrackerCallbacks"));
}

TEST_F(AttributionTest, ANewInstallIsSeenOnceAndAStoredFalseCountsAsNew) {
    // Records the flag of each TrackInstall call in order. The other overrides are there only to
    // complete the interface.
    struct Spy final : Object, Marketing::IMarketingTracker {
        std::string Name() const override { return "spy"; }
        void Init() override {}
        void SetUserID(const std::string&) override {}
        void TrackInstall(bool isNewInstall) override { installs.push_back(isNewInstall); }
        void SetDebugMode(bool) override {}
        void Dispose() override {}
        std::vector<bool> installs;
    };
    const auto spy = Make<Spy>();
    // A stored false differs from a missing key: code that only looked for the key's presence
    // would report the first run as an old install.
    prefs->Save(Marketing::TessaroMarketingAttributionManager::AppPreviouslyInstalledForMarketing,
                Make<Attributes::AttrBool>(false));
    // Each pass plays one application run, with a new manager on the same prefs and spy. The first
    // reads false and reports true; the second reports false, so the first must have stored the
    // flag in between.
    for (int run = 0; run < 2; ++run) {
        const auto manager = Make<Marketing::TessaroMarketingAttributionManager>(appEvents, prefs);
        manager->AddTracker(spy);
        appEvents->TriggerGameWasLoaded();
        // Ends this run's manager before the next load event, because both managers are given the
        // same appEvents.
        manager->Dispose();
    }
    EXPECT_EQ(spy->installs, (std::vector<bool>{true, false}));
}

TEST_F(AttributionTest, NonOrganicDataInDebugModeGivesOneMarketingLog) {
    // Set before Run, because tracking starts inside it and the data has to be in place by then.
    Host::Attribution::SetConversionData(NonOrganic);
    Run(true);
    // Comparing the whole vector checks the number of logs as well as their content, so a second
    // log would fail too.
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{
                               std::string("log.marketing ") +
                               Attributes::AttrDic::Of({{"source", "appsflyer"}, {"detail", NonOrganic}})->ToString()});
    const auto tracker = container->Resolve<TessaroAppsFlyer>();
    EXPECT_EQ(tracker->ConversionData.MediaSource, "pals");
    EXPECT_EQ(tracker->ConversionData.Campaign, "spring");
}

TEST_F(AttributionTest, OrganicOrBrokenDataOrNoDebugModeLogsNothing) {
    Run(true);
    // After a plain Reset the install counts as organic, and the missing media source is nullopt,
    // not an empty string.
    EXPECT_EQ(container->Resolve<TessaroAppsFlyer>()->ConversionData.Status, "Organic");
    EXPECT_EQ(container->Resolve<TessaroAppsFlyer>()->ConversionData.MediaSource, std::nullopt);

    // Text that is not JSON must neither throw out of TrackInstall nor change the status, which
    // still reads Organic.
    Host::Attribution::SetConversionData("{not json");
    container->Resolve<TessaroAppsFlyer>()->TrackInstall(true);
    RunFrames(1);
    EXPECT_EQ(container->Resolve<TessaroAppsFlyer>()->ConversionData.Status, "Organic");

    // The same data gives a log in debug mode, so here only the flag differs. Notes are not taken
    // earlier in this test, so the final check covers all three cases.
    Host::Attribution::SetConversionData(NonOrganic);
    Run(false);
    EXPECT_TRUE(TakeNotes().empty());
}

TEST_F(AttributionTest, TheEmptyTrackerTracksNothingYetWhatItReportsReachesTheLog) {
    const auto manager = Make<Marketing::TessaroMarketingAttributionManager>(appEvents, prefs);
    manager->SetDebugMode(true);
    manager->SetTrackEvent({&owner, [this](const std::string& name, const Ref<Attributes::AttrDic>& data, auto) {
                                notes.push_back(name + " " + data->ToString());
                            }});
    const auto empty = Make<EmptyAppsFlyer>();
    empty->Init();
    manager->AddTracker(empty);
    // Trackers are found by name, and a name may be used once: adding a second tracker with it
    // throws and does not replace the first.
    EXPECT_EQ(manager->GetTracker("appsflyer"), empty);
    EXPECT_THROW(manager->AddTracker(Make<EmptyAppsFlyer>()), ArgumentException);

    appEvents->TriggerGameWasLoaded();
    EXPECT_EQ(Host::Attribution::Current().TrackingStarts, 0);
    EXPECT_EQ(Host::Attribution::Current().CustomerUserId, "");

    // Follows a report from the tracker through the manager to the handler. It is logged only
    // because debug mode was switched on for the manager above.
    empty->Report({"appsflyer", NonOrganic});
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{
                               std::string("log.marketing ") +
                               Attributes::AttrDic::Of({{"source", "appsflyer"}, {"detail", NonOrganic}})->ToString()});
    // The test still holds the tracker, so its next report shows that a disposed manager passes
    // nothing on.
    manager->Dispose();
    empty->Report({"appsflyer", NonOrganic});
    EXPECT_TRUE(TakeNotes().empty());
}

// Writes events and results into one list of notes, so a single comparison checks their order as
// well as their values.
class VideoAdsTest : public SocialTest {
protected:
    VideoAdsTest() {
        // Must come before the set-up below, which hands the app id, user id and token to the
        // Host; a later reset would wipe them.
        Host::VideoAds::Reset();
        const auto installer = Make<VideoAds::VideoAdsInstaller>();
        installer->AndroidSettings = VideoAds::VideoAdsInstaller::SettingsData{"fy-app", "fy-secret"};
        container->Bind<Login::ILoginData>().ToInstance(Make<FixedLoginData>());
        container->Bind<VelderEntity>().ToInstance(Spawn("{}"));
        container->Install(installer);
        ads = container->Resolve<VideoAds::IVideoAdsManager>();
        ads->Enable();
        ads->AdStartedEvent.Add(&owner, [this] { notes.push_back("started"); });
        ads->AdFinishedEvent.Add(&owner, [this] { notes.push_back("finished"); });
    }

    // Serves both result enums by writing the number, then a space and the message if there is an
    // error. Result 2 gives "2 VideoAd not requested" with an error and plain "2" without one.
    template <class Result>
    Callback<const std::optional<Error>&, Result> Note() {
        return {&owner, [this](const std::optional<Error>& error, Result result) {
                    notes.push_back(std::to_string(static_cast<int>(result)) + (error ? " " + error->Msg : ""));
                }};
    }

    void Request() {
        ads->RequestAd(Note<VideoAds::RequestVideoResult>());
        RunFrames(1);
    }

    void Show() {
        ads->ShowAd(Note<VideoAds::ShowVideoResult>());
        RunFrames(1);
    }

    // Its initialiser runs before the constructor body, which already binds and installs into it.
    Ref<Dependency::DependencyContainer> container = Make<Dependency::DependencyContainer>();
    Ref<VideoAds::IVideoAdsManager> ads;
};

TEST_F(VideoAdsTest, TheServiceStartsForThePlayerAndAHeldVideoIsNotAskedForTwice) {
    EXPECT_EQ(Host::VideoAds::Current().AppId, "fy-app");
    EXPECT_EQ(Host::VideoAds::Current().UserId, "18446744073709551000");
    EXPECT_EQ(Host::VideoAds::Current().SecurityToken, "fy-secret");
    Request();
    Request();
    // The second request is answered from the video already held: the Host sees one request, yet
    // both callers get their 0.
    EXPECT_EQ(Host::VideoAds::Current().Requests, 1);
    EXPECT_TRUE(ads->AdAvailable());
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(VideoAdsTest, FinishedAndAbortedVideosEachCallBackOnce) {
    // Button 0 ends the video with result 0 and button 1 with result 1. Showing uses the video up,
    // so each round has to request a new one.
    for (const int button : {0, 1}) {
        Request();
        Show();
        EXPECT_FALSE(ads->AdAvailable());
        ASSERT_NE(Dialogs::Top(), nullptr);
        Dialogs::Answer(button);
        RunFrames(1);
    }
    EXPECT_EQ(TakeNotes(),
              (std::vector<std::string>{"0", "started", "finished", "0", "0", "started", "finished", "1"}));
}

TEST_F(VideoAdsTest, AFailedVideoCallsBackOnceWithItsError) {
    Request();
    // An ending set before Show decides the outcome, so no dialog has to be answered. The Error
    // status wins here over the message text, and the error names the status.
    Host::VideoAds::SetNextEnding(
        {Host::VideoAds::AdStatus::Error, std::make_shared<const std::string>("CLOSE_FINISHED")});
    Show();
    Request();
    Host::VideoAds::SetNextEnding({Host::VideoAds::AdStatus::Ok, nullptr});
    Show();
    Request();
    // With status Ok the message decides: "ERROR" gives result 2, but without an error text.
    Host::VideoAds::SetNextEnding({Host::VideoAds::AdStatus::Ok, std::make_shared<const std::string>("ERROR")});
    Show();
    // The rounds give 4, 3 and 4 notes. The second ending, Ok without a message, raises started
    // and finished but adds no result, so the 0 after it belongs to the third request.
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"0", "started", "finished", "2 AdResult Status was Error", "0",
                                                     "started", "finished", "0", "started", "finished", "2"}));
}

TEST_F(VideoAdsTest, NoVideoToShowIsAnErrorAndRequestFailuresCarryTheirText) {
    // An empty inventory is result 1 without an error. No video is held afterwards, so Show fails
    // without raising started or finished.
    Host::VideoAds::SetInventory(Host::VideoAds::Inventory::NotAvailable);
    Request();
    Show();
    Host::VideoAds::SetInventory(Host::VideoAds::Inventory::Failing);
    Request();
    EXPECT_EQ(TakeNotes(),
              (std::vector<std::string>{"1", "2 VideoAd not requested", "2 The video service could not be reached."}));
}

TEST_F(VideoAdsTest, EveryPauseIsFollowedByAResumeOnTheNextFrame) {
    RunFrames(2);
    EXPECT_TRUE(Host::VideoAds::Current().PluginInitialised);
    // Start-up alone accounts for one resume, so the two changes of pause state below account for
    // the other two of the final three.
    EXPECT_EQ(Host::VideoAds::Current().PluginResumes, 1);
    Application::SetPaused(true);
    RunFrames(1);
    Application::SetPaused(false);
    RunFrames(1);
    EXPECT_EQ(Host::VideoAds::Current().PluginPauses, 2);
    EXPECT_EQ(Host::VideoAds::Current().PluginResumes, 3);
}

TEST(GameCenterTest, TheLocalPlayerSignsInAsTestAndStaysSignedIn) {
    Social::EmptyGameCenter gameCenter;
    Object owner;
    std::vector<std::string> notes;
    gameCenter.StateChangeEvent.Add(&owner, [&] { notes.push_back("changed"); });
    EXPECT_EQ(gameCenter.User()->UserId, "test");
    EXPECT_EQ(gameCenter.User()->Verification->Time, 0u);
    gameCenter.Login({&owner, [&](const Error& error) { notes.push_back("in " + error.Msg); }});
    gameCenter.LoadPhoto("test", 64, {&owner, [&](const std::string& path, const Error&) { notes.push_back(path); }});
    EXPECT_TRUE(gameCenter.IsConnected());
    // The login callback runs before the state change event. "in " ends in a blank because success
    // is an Error with an empty message, and the last entry is the empty photo path.
    EXPECT_EQ(notes, (std::vector<std::string>{"in ", "changed", ""}));
    EXPECT_TRUE(gameCenter.Achievements().empty());

    // Only the full 100 percent unlocks; 99.9 is not rounded up.
    EXPECT_FALSE(Social::GameCenterAchievement("a", 99.9f).IsUnlocked());
    EXPECT_TRUE(Social::GameCenterAchievement("a", 100).IsUnlocked());
}

TEST(GameCenterTest, ScoresAndAchievementsAreAnsweredAtOnceAndNoneIsKept) {
    Social::EmptyGameCenter gameCenter("ada");
    EXPECT_EQ(gameCenter.User()->UserId, "ada");
    Object owner;
    std::vector<std::string> notes;
    gameCenter.StateChangeEvent.Add(&owner, [&] { notes.push_back("changed"); });
    const auto score = Make<Social::GameCenterScore>("weekly", 1200);
    // The two branches write different texts, so a callback that handed back some other score
    // would show in the notes.
    gameCenter.UpdateScore(score, {&owner, [&](const Ref<Social::GameCenterScore>& given, const Error& error) {
                                       notes.push_back(given == score ? "score " + error.Msg : "another score");
                                   }});
    const auto won = Make<Social::GameCenterAchievement>("first_win", 100.0F);
    gameCenter.UpdateAchievement(won,
                                 {&owner, [&](const Ref<Social::GameCenterAchievement>& given, const Error& error) {
                                      notes.push_back(given == won ? "achievement " + error.Msg : "another");
                                  }});
    gameCenter.ResetAchievements({&owner, [&](const Error& error) { notes.push_back("reset " + error.Msg); }});
    // Login works without a callback, and a repeated one raises the event again, so a handler
    // can't take the event as proof that the state differs.
    gameCenter.Login();
    gameCenter.Login();
    EXPECT_EQ(notes, (std::vector<std::string>{"score ", "achievement ", "reset ", "changed", "changed"}));
    EXPECT_TRUE(gameCenter.Achievements().empty());
    EXPECT_FALSE(gameCenter.IsAchievementUpdating("first_win"));
    EXPECT_TRUE(gameCenter.IsConnected());
    EXPECT_FALSE(gameCenter.IsConnecting());
    EXPECT_TRUE(gameCenter.Friends().empty());
}

TEST(GameCenterTest, RecordsCopyAndWriteOutEveryField) {
    // The two descriptions are neighbouring arguments of one type, unachieved first. Swapping them
    // would still compile, so each is checked by name.
    const Social::GameCenterAchievement badge("ten_levels", 40, 25, true, "Ten levels", "Win ten levels",
                                              "Won ten levels");
    EXPECT_EQ(badge.UnachievedDescription, "Win ten levels");
    EXPECT_EQ(badge.AchievedDescription, "Won ten levels");
    const Ref<Social::GameCenterAchievement> copy = badge.Clone();
    // The text leaves out UnachievedDescription, which is why the copy's field is read separately.
    // IsUnlocked is derived, and 40 percent gives False.
    EXPECT_EQ(copy->ToString(), "[GameCenterAchievement: Id=ten_levels, Percent=40, Points=25, Hidden=True, "
                                "Title=Ten levels, AchievedDescription=Won ten levels, IsUnlocked=False]");
    EXPECT_EQ(copy->UnachievedDescription, "Win ten levels");
    EXPECT_EQ(Make<Social::GameCenterScore>("weekly", -3)->Clone()->ToString(),
              "[GameCenterScore: Category=weekly, Value=-3]");

    Social::GameCenterUser me("g:1", "Ada", "Ada L", Social::GameCenterUser::AgeGroup::Adult);
    // Bytes print as two lower-case hex digits each, so 0xab, 0x01 becomes ab01 with its zero
    // kept.
    me.Verification = Social::GameCenterUserVerification{"https://example.test/key", {0xab, 0x01}, {0x02}, 7};
    const Ref<Social::GameCenterUser> twin = me.Clone();
    // Changed after cloning: the twin must still print Time=7, which fails if both users share one
    // verification.
    me.Verification->Time = 8;
    EXPECT_EQ(twin->ToString(), "[GameCenterUser: UserId=g:1, Alias=Ada, DisplayName=Ada L, Age=Adult, "
                                "Verification=[GameCenterUserVerification: Url=https://example.test/key, "
                                "Signature=ab01, Salt=02, Time=7]]");
    const Social::GameCenterUser sameId("g:1");
    EXPECT_TRUE(me == sameId);
    EXPECT_FALSE(me == Social::GameCenterUser("g:2", "Ada"));
    // Equality looks at the user id alone, so the hash must too; otherwise equal users could land
    // in different buckets of an unordered container.
    EXPECT_EQ(std::hash<Social::GameCenterUser>()(me), std::hash<Social::GameCenterUser>()(sameId));
    EXPECT_EQ(Social::GameCenterUser().Verification->ToString(),
              "[GameCenterUserVerification: Url=, Signature=, Salt=, Time=0]");
}

} // namespace
