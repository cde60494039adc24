/*
 * Checks when the rating alert comes up and what each answer changes. A run is one AppRater on
 * preferences that outlast it, so StartRun can replace the rater while the stored counts and
 * answers stay. Tests set thresholds on the rater, move the clock, return from the background, run
 * a frame and look at the top dialog. Answer then presses a button by index: 0 accepts, 1 declines
 * and 2 postpones.
 */
#include "social_test.h"

#include "framework/collections/native/velder_native_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/device/alert/native/android_alert_view.h"
#include "framework/device/appevents/platform/base_app_events.h"
#include "framework/device/locale/localization.h"
#include "framework/social/services/rating/app_rater.h"
#include "framework/social/services/rating/default_app_rater_gui.h"
#include "host/desktop/url_opener.h"
#include "host/dialog/dialogs.h"

using namespace Velder;
using namespace Tessaro::Rating;
namespace Dialogs = Host::Dialogs;

namespace {

constexpr std::int64_t Day = AppRater::DayInSeconds;

class RatingTest : public SocialTest {
protected:
    RatingTest() {
        Host::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
        StartRun();
    }
    // The handler captures this, so it is removed before the fixture goes away; a URL opened later
    // would otherwise reach a destroyed object.
    ~RatingTest() override { Host::SetUrlHandler(nullptr); }

    /// A new run of the application on the same preferences.
    void StartRun() {
        // The call from the constructor finds no rater. Later calls dispose the old one first, as
        // both are given the same appEvents.
        if (rater) {
            rater->Dispose();
        }
        rater = Make<AppRater>(device, prefs, appEvents);
        rater->SetGUI(Make<DefaultAppRaterGUI>(Make<Tessaro::Alert::AlertView>(), nativeUtils, false));
        rater->Init();
    }

    /// Returns from the background and says whether the rating alert came up.
    bool ReturnFromBackground() {
        appEvents->TriggerWasOnBackground();
        RunFrames(1);
        return IsAsking();
    }

    // Compares with the untranslated title, so it is false for a translated alert even while that
    // alert is open.
    static bool IsAsking() { return Dialogs::Top() && Dialogs::Top()->Title == DefaultAppRaterGUI::Title; }

    void Answer(int button) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(IsAsking());
        Dialogs::Answer(button);
        RunFrames(1);
    }

    /// Counts this many uses without asking.
    void Use(int times) {
        for (int i = 0; i < times; ++i) {
            rater->IncrementUsesCounts(false);
        }
    }

    Ref<Tessaro::AppEvents::EmptyAppEvents> appEvents = Spawn("{}")->AddComponent<Tessaro::AppEvents::EmptyAppEvents>();
    Ref<Tessaro::Utils::AndroidNativeUtils> nativeUtils = Make<Tessaro::Utils::AndroidNativeUtils>(appInfo);
    Ref<AppRater> rater;
    std::vector<std::string> opened;
};

TEST_F(RatingTest, TheTwentiethUseAfterThirtyDaysAsksOnceConnected) {
    // The return from the background counts as a use itself, so 19 here make it the twentieth.
    Use(19);
    TravelSeconds(30 * Day - 1);
    EXPECT_FALSE(ReturnFromBackground());

    // The refused return was also counted. Without a reset the second attempt would stand at 40
    // uses and no longer test the limit of 20.
    rater->ResetStatistics();
    TravelSeconds(0);
    Use(19);
    TravelSeconds(30 * Day);
    EXPECT_TRUE(ReturnFromBackground());
    EXPECT_EQ(Dialogs::Top()->Buttons, (std::vector<std::string>{"Ok", "Cancel", "Later"}));
}

TEST_F(RatingTest, NoNetworkOrAnUnknownOneNeverAsks) {
    // With both thresholds at 0, the network is the one condition left that can hold the alert
    // back.
    rater->UsesUntilPrompt = 0;
    rater->DaysUntilPrompt = 0;
    for (const auto status :
         {Tessaro::Hardware::INetworkInfoStatus::NotReachable, Tessaro::Hardware::INetworkInfoStatus::Unknown}) {
        network->Values.Connectivity = status;
        EXPECT_FALSE(ReturnFromBackground());
    }
    network->Values.Connectivity = Tessaro::Hardware::INetworkInfoStatus::ReachableViaWWAN;
    EXPECT_TRUE(ReturnFromBackground());
}

TEST_F(RatingTest, LaterSurvivesARestartAndWaitsExactlyADay) {
    // Asks directly, although the default thresholds of 20 uses and 30 days are not met.
    rater->ShowRateView();
    RunFrames(1);
    Answer(2);
    EXPECT_TRUE(opened.empty());

    StartRun();
    // Clears the other conditions in the new run, so that only the stored postponement can stop
    // the alert.
    rater->UsesUntilPrompt = 0;
    rater->DaysUntilPrompt = 0;
    TravelSeconds(Day - 1);
    EXPECT_FALSE(ReturnFromBackground());
    TravelSeconds(Day);
    EXPECT_TRUE(ReturnFromBackground());
}

TEST_F(RatingTest, OkOpensTheStorePageAndIsNeverAskedAgainForThisVersion) {
    rater->UsesUntilPrompt = 0;
    rater->DaysUntilPrompt = 0;
    ASSERT_TRUE(ReturnFromBackground());
    Answer(0);
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=net.zarn.game"}));
    EXPECT_FALSE(ReturnFromBackground());

    // A new version starts the counts again, answers included.
    appInfo->Values.Version = "1.1.0";
    // The same rater notices the new version on this return, without a restart.
    EXPECT_TRUE(ReturnFromBackground());
}

TEST_F(RatingTest, AnAcceptedRatingIsKnownInLaterRunsUntilTheRecordIsRemoved) {
    EXPECT_FALSE(rater->HasRatedAnyVersion());
    rater->ShowRateView();
    RunFrames(1);
    Answer(0);
    StartRun();
    EXPECT_TRUE(rater->HasRatedAnyVersion());
    // Also pins the defaults that other tests count on: 20 uses, 30 days and one day before
    // reminding.
    EXPECT_TRUE(rater->ToString().starts_with("Config:\n[UsesUntilPrompt=20, EventsUntilPrompt=-1, DaysUntilPrompt=30, "
                                              "DaysBeforeReminding=1, UserLevelUntilPrompt=20, CurrentUserLevel=0, "
                                              "MaxPromptsPerDay=-1, AnyVersionRateIsValid=False]\nStatistics:\n["))
        << rater->ToString();

    rater->RemoveKeys();
    EXPECT_TRUE(Tessaro::Attributes::Attr::IsNullOrEmpty(prefs->Load(AppRater::AppRaterInfoKey)));
    // A new run has to read the preferences, so the answer can't come from the old rater's memory.
    // Disposing that rater must not write the record back.
    StartRun();
    EXPECT_FALSE(rater->HasRatedAnyVersion());
}

TEST_F(RatingTest, ADeclineHoldsUntilANewVersion) {
    rater->UsesUntilPrompt = 0;
    rater->DaysUntilPrompt = 0;
    ASSERT_TRUE(ReturnFromBackground());
    Answer(1);
    EXPECT_FALSE(ReturnFromBackground());
    appInfo->Values.Version = "2.0.0";
    EXPECT_TRUE(ReturnFromBackground());
}

TEST_F(RatingTest, TheDailyLimitRestartsOnlyAfterAWholeDay) {
    rater->UsesUntilPrompt = 0;
    rater->DaysUntilPrompt = 0;
    rater->MaxPromptsPerDay = 1;
    // Removes the wait after "Later", which would otherwise hide whether the daily limit is what
    // holds the alert back.
    rater->DaysBeforeReminding = 0;
    ASSERT_TRUE(ReturnFromBackground());
    Answer(2);
    TravelSeconds(Day);
    // Exactly one Day after the prompt still falls under the limit.
    EXPECT_FALSE(ReturnFromBackground());
    TravelSeconds(Day + 1);
    EXPECT_TRUE(ReturnFromBackground());
}

TEST_F(RatingTest, TheLevelAndEventConditionsCountOnlyWhenSet) {
    rater->UsesUntilPrompt = 0;
    rater->DaysUntilPrompt = 0;
    int level = 19;
    // The level is read through the callback at each check, so changing the local variable is
    // enough to raise it from 19 to the required 20.
    rater->SetGetUserLevel({&owner, [&level] { return level; }});
    rater->IncrementEventCounts(true);
    RunFrames(1);
    EXPECT_FALSE(IsAsking());
    level = 20;
    // The event counted before this threshold was set still counts: 1 + 1 reaches 2.
    rater->EventsUntilPrompt = 2;
    rater->IncrementEventCounts(true);
    RunFrames(1);
    EXPECT_TRUE(IsAsking());
}

TEST_F(RatingTest, TheNativeDialogIsUsedOnlyWhereThePlatformHasOne) {
    const auto gui = Make<DefaultAppRaterGUI>(Make<Tessaro::Alert::AlertView>(), nativeUtils, true);
    rater->SetGUI(gui);
    rater->ShowRateView();
    RunFrames(1);
    // The native dialog was asked for with true, yet the ordinary alert appears where the platform
    // offers none.
    EXPECT_TRUE(IsAsking());

    // With neither an alert view nor native utils there is nothing to ask with, and Rate throws
    // instead of doing nothing.
    EXPECT_THROW(DefaultAppRaterGUI(nullptr, nullptr, false).Rate(), InvalidOperationException);
}

// The game's texts translate the alert; a text that they lack stays English.
TEST_F(RatingTest, TheAlertSpeaksTheGamesLanguageWhereItsTextsTranslateIt) {
    const auto spanish = Make<Tessaro::Locale::Localization>();
    spanish->Set(DefaultAppRaterGUI::TitleKey, "Valora la aplicación");
    spanish->Set(DefaultAppRaterGUI::MessageKey, "Ayúdanos valorando la aplicación");
    spanish->Set(DefaultAppRaterGUI::AcceptKey, "Aceptar");
    spanish->Set(DefaultAppRaterGUI::DelayKey, "Más tarde");
    rater->SetGUI(Make<DefaultAppRaterGUI>(Make<Tessaro::Alert::AlertView>(), nativeUtils, false, spanish));
    rater->ShowRateView();
    RunFrames(1);
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Title, "Valora la aplicación");
    EXPECT_EQ(Dialogs::Top()->Message, "Ayúdanos valorando la aplicación");
    // No text was set for the decline button, so the middle entry is the untranslated case.
    EXPECT_EQ(Dialogs::Top()->Buttons, (std::vector<std::string>{"Aceptar", "Cancel", "Más tarde"}));
    // Goes to Dialogs directly, because the fixture's Answer first checks for the English title.
    Dialogs::Answer(2);
    RunFrames(1);
}

} // namespace
