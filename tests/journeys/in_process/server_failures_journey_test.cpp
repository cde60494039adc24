#include "in_process_journey.h"

#include "engine/core/time.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/backend/tracking/tessaro_event_tracker.h"
#include "framework/core/dependency/services.h"
#include "framework/device/appevents/i_app_events.h"
#include "host/dialog/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Tessaro::Dependency::Services;
using Testing::InProcessJourney;
using Testing::kThroughTheStoryMapsWelcome;

/// How the server lets the game down.
enum class Failure { Down, Stall, InternalError, Unavailable, Garbage };

/// Where in the game the server lets it down.
enum class Stage {
    FirstLogin,
    ReturningLogin,
    SyncAfterAWin,
    PurchaseValidation,
    PurchaseCommand,
    Analytics,
    Translations
};

struct Case {
    Stage stage;
    Failure failure;
    /// The title of the popup that the player sees; empty when play goes on.
    std::string popup;
    /// Which of the two maps the server gives the player.
    std::string variant = "narrative";
};

std::string NameOf(Stage stage) {
    switch (stage) {
    case Stage::FirstLogin:
        return "FirstLogin";
    case Stage::ReturningLogin:
        return "ReturningLogin";
    case Stage::SyncAfterAWin:
        return "SyncAfterAWin";
    case Stage::PurchaseValidation:
        return "PurchaseValidation";
    case Stage::PurchaseCommand:
        return "PurchaseCommand";
    case Stage::Analytics:
        return "Analytics";
    case Stage::Translations:
        return "Translations";
    }
    return {};
}

std::string NameOf(Failure failure) {
    switch (failure) {
    case Failure::Down:
        return "Down";
    case Failure::Stall:
        return "Stall";
    case Failure::InternalError:
        return "InternalError";
    case Failure::Unavailable:
        return "Unavailable";
    case Failure::Garbage:
        return "Garbage";
    }
    return {};
}

void PrintTo(const Case& tried, std::ostream* out) {
    *out << NameOf(tried.stage) << " " << NameOf(tried.failure) << " " << tried.variant;
}

/// The request of the stage that the failure hits.
std::string PathOf(Stage stage) {
    switch (stage) {
    case Stage::FirstLogin:
    case Stage::ReturningLogin:
        return "user/login";
    case Stage::PurchaseValidation:
        return "purchase/google_play";
    case Stage::Analytics:
        return "unauthorized/track";
    case Stage::Translations:
        // The file of the language that the game plays in.
        return "/deploy/zarn/ios/dev/zarn_ios_" + Testing::PlayedLanguage() + "_dev_local.json";
    default:
        return "packet";
    }
}

// The titles and the toast as the game shows them in the language it plays in.
const std::string ConnectionError = Testing::Said("game_errors.connection_error_title");
const std::string LoginError = Testing::Said("gameloading.response_error_title");
const std::string Maintenance = Testing::Said("game_errors.maintenance_mode_title");
const std::string SyncError = Testing::Said("game_errors.sync_title");
const char* const MaintenanceNotice = "GUI_MaintenanceModePopup(Clone)";
const std::string PurchaseFailed = Testing::Said("LID_PURCHASE_NOTIFICATION_FAILED");

class ServerFailures : public InProcessJourney, public ::testing::WithParamInterface<Case> {
protected:
    void Break() {
        if (!_brokenAt) {
            _brokenAt = Velder::Time::RealtimeSinceStartup();
        }
        const std::string path = PathOf(GetParam().stage);
        switch (GetParam().failure) {
        case Failure::Down:
            Server().Stop();
            break;
        case Failure::Stall:
            Server().Intervene().Stall(path);
            break;
        case Failure::InternalError:
            Server().Intervene().Fail(path, 500, LocalServer::Interventions::Always);
            break;
        case Failure::Unavailable:
            Server().Intervene().Fail(path, 503, LocalServer::Interventions::Always);
            break;
        case Failure::Garbage:
            Server().Intervene().Garble(path, LocalServer::Interventions::Always);
            break;
        }
    }

    void Mend() {
        switch (GetParam().failure) {
        case Failure::Down:
            Server().Start();
            break;
        case Failure::Stall:
            Server().Intervene().Resume();
            break;
        default:
            Server().Intervene().Clear();
            break;
        }
        if (!_mendedAt) {
            _mendedAt = Velder::Time::RealtimeSinceStartup();
        }
    }

    /// The seconds of the game's clock from the first break to the first mend. Requests time out by that clock, which
    /// moves a step each frame. While the server stalls, the game does not wait for any answer between frames, so
    /// how many frames pass before the others arrive depends on the machine's speed.
    double BrokenSeconds() const { return _brokenAt && _mendedAt ? *_mendedAt - *_brokenAt : 0; }

    std::optional<double> _brokenAt;
    std::optional<double> _mendedAt;

    /// The title of the system dialog or the maintenance notice in front, or empty.
    static std::string PopupShown() {
        if (Shows(MaintenanceNotice)) {
            return Maintenance;
        }
        const Host::Dialog* dialog = Host::Dialogs::Top();
        return dialog ? dialog->Title : "";
    }

    /// Runs until a popup shows or the time is up; says which.
    std::string WaitForPopup(float seconds) {
        RunWatching([] { return !PopupShown().empty(); }, seconds);
        return PopupShown();
    }

    /// Closes the popup in front with its first button.
    void Dismiss() {
        if (Host::Dialogs::Top()) {
            Host::Dialogs::Answer(0);
        } else {
            driver->Tap(std::string(MaintenanceNotice) + "/Frame/Content/Ok");
        }
    }

    std::uint64_t User() const {
        const std::string stored = Read(GameDirectory() / "keystore/attributes/%2Fzarn_%2FTessaroLoginUserId.value");
        return stored.empty() ? 0 : std::stoull(stored.substr(1));
    }

    std::string SavedState() const { return Server().PlayerState(User()).value_or(""); }

    /// The answered requests to the path.
    std::size_t Answered(const std::string& path) const {
        std::size_t answered = 0;
        for (const LocalServer::Exchange& exchange : Server().Requests().To(path)) {
            answered += exchange.status == 200 ? 1 : 0;
        }
        return answered;
    }

    /// On the dragons map the news of a new player come first; they are closed unread.
    static void ToTheMap(GameDriver& game) {
        constexpr const char* News = "NewsPopup(Clone)/Frame/Close";
        (void)game.RunUntil([&] { return Shows(News) || Shows("BattleButton"); });
        // They open a moment after the map.
        game.Run(2);
        if (Shows(News)) {
            game.Tap(News);
        }
        game.Wait("BattleButton");
    }

    void OnTheMapAfterTheTerms(GameDriver& game) {
        game.Tap("Accept");
        ToTheMap(game);
        game.Run(3);
    }

    static constexpr const char* WinTheNextLevel =
        "wait BattleButton\ntap BattleButton\nwait LevelStartPopup/Play\ntap LevelStartPopup/Play\n"
        "autoplay\nwait WinPopup/Continue\ntap WinPopup/Continue\nwait BattleButton\nrun 2\n";

    void PlayALogin();
    void PlayASync();
    void PlayAPurchase();
    void PlayAnalytics();
    void PlayTranslations();
};

/// A login that fails shows its popup, whose button tries again once the server is back. A server that cannot be
/// reached at all lets the player play on from what the device holds, and the progress made meanwhile reaches the
/// server at the next start that finds it.
void ServerFailures::PlayALogin() {
    const bool returning = GetParam().stage == Stage::ReturningLogin;
    const std::string terms = returning ? "" : "wait Accept\ntap Accept\n";
    if (returning) {
        const std::string news = GetParam().variant == "dragons"
                                     ? "wait NewsPopup(Clone)/Frame/Close\ntap NewsPopup(Clone)/Frame/Close\n"
                                     : "";
        PlayBefore("wait Accept\ntap Accept\n" + news + WinTheNextLevel,
                   "--player " + PastTheTutorials() + " --variant " + GetParam().variant);
    }
    const bool down = GetParam().failure == Failure::Down;
    if (down) {
        // Offline a new player meets the map's welcome first.
        PlayBefore(terms + (returning ? "" : kThroughTheStoryMapsWelcome) + WinTheNextLevel,
                   "--backend http://127.0.0.1:9");
    }
    GameDriver& game = Start(GetParam().variant, PastTheTutorials());
    const int won = (returning ? 1 : 0) + (down ? 1 : 0);
    if (!down) {
        Break();
        EXPECT_EQ(WaitForPopup(GameDriver::PatienceSeconds * 3), GetParam().popup);
        Mend();
        Dismiss();
        if (!returning) {
            game.Tap("Accept");
        }
    }
    ToTheMap(game);
    game.Run(3);
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"" + std::to_string(won + 1) + "\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    EXPECT_TRUE(game.RunUntil(
        [&] {
            return Server().LastUserId() == User() &&
                   SavedState().find("\"level\":" + std::to_string(won) + ",") != std::string::npos;
        },
        120))
        << SavedState();
    EXPECT_EQ(PopupShown(), "");
}

/// A win whose sync fails reaches the server once it is back, and the level is not counted twice.
void ServerFailures::PlayASync() {
    GameDriver& game = Start(GetParam().variant, PastTheTutorials());
    OnTheMapAfterTheTerms(game);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Autoplay();
    game.Wait("WinPopup/Continue");
    Break();
    game.Tap("WinPopup/Continue");
    EXPECT_EQ(WaitForPopup(90), GetParam().popup);
    Mend();
    if (!GetParam().popup.empty()) {
        Dismiss();
    }
    ToTheMap(game);
    EXPECT_TRUE(game.RunUntil([&] { return SavedState().find("\"level\":1") != std::string::npos; }, 120))
        << SavedState();
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"2\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    game.Run(60);
    EXPECT_NE(SavedState().find("\"level\":1"), std::string::npos) << SavedState();
    EXPECT_EQ(PopupShown(), "");
}

/// A purchase that cannot be validated grants nothing at first and stays with the store; it is validated again, and
/// granted, once the server is back. One validated whose command cannot be carried out is granted at once and reaches
/// the server once it is back. Either way the goods arrive once.
void ServerFailures::PlayAPurchase() {
    const bool validation = GetParam().stage == Stage::PurchaseValidation;
    GameDriver& game = Start(GetParam().variant, PastTheTutorials());
    OnTheMapAfterTheTerms(game);
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    toasts.clear();
    if (validation) {
        Break();
        game.Tap("SystemDialog/DialogButton0");
        EXPECT_TRUE(RunWatching([] { return !Shows("BlockPurchaseScreen(Clone)"); }, 180));
        RunWatching([] { return false; }, 5);
        EXPECT_EQ(toasts, std::vector<std::string>{PurchaseFailed});
        EXPECT_EQ(ShownCoins(), 500);
        // Once the server is back, the transaction already paid for is validated again without being asked for.
        Mend();
    } else {
        game.Tap("SystemDialog/DialogButton0");
        ASSERT_TRUE(game.RunUntil([&] { return Answered("purchase/google_play") == 1; }, 30));
        ASSERT_TRUE(Server().Requests().Commands("purchase").empty());
        Break();
        EXPECT_EQ(WaitForPopup(60), GetParam().popup);
        Mend();
        if (!GetParam().popup.empty()) {
            Dismiss();
        }
    }
    EXPECT_TRUE(RunWatching([] { return ShownCoins() == 800; }, 120)) << ScreenReader::Tree("ResourceBar");
    EXPECT_TRUE(game.RunUntil([&] { return SavedState().find("\"c\":800") != std::string::npos; }, 120))
        << SavedState();
    game.Run(60);
    // A reply that cannot be read starts the game again, and on the dragons map the news unread come first again.
    ToTheMap(game);
    EXPECT_EQ(ShownCoins(), 800);
    EXPECT_NE(SavedState().find("\"c\":800"), std::string::npos) << SavedState();
    EXPECT_EQ(PopupShown(), "");
}

/// Events that cannot be sent wait, and arrive once the server is back, each once.
void ServerFailures::PlayAnalytics() {
    GameDriver& game = Start(GetParam().variant, PastTheTutorials());
    const auto tracker = Services::Resolve<Tessaro::ServerEvents::IEventTracker>({}, nullptr)
                             .As<Tessaro::ServerEvents::TessaroEventTracker>();
    const auto login = Services::Resolve<Tessaro::Login::ILogin>({}, nullptr).As<Tessaro::Login::TessaroLogin>();
    ASSERT_TRUE(tracker);
    ASSERT_TRUE(login);
    // The tracker's request gives up when its time-out runs out, or sooner when the server has stayed silent for the
    // login's inactivity time-out, which every backend request takes on.
    const double patience = std::min(tracker->Timeout, login->ActivityTimeout);
    Break();
    OnTheMapAfterTheTerms(game);
    game.Run(30);
    EXPECT_EQ(PopupShown(), GetParam().popup);
    Mend();
    game.Run(30);
    std::size_t loaded = 0;
    for (const LocalServer::Exchange& exchange : Server().Requests().To("unauthorized/track")) {
        if (exchange.status == 200 && exchange.body.find("\"game.loaded\"") != std::string::npos) {
            ++loaded;
        }
    }
    // A batch that the server held past the client's patience is carried out once it is let go, and the client has
    // sent it again meanwhile: analytics may see it more than once, but never miss it. The client sends again only
    // when its patience with the last request has run out, so no more often than that allows while the stall lasted.
    EXPECT_GE(loaded, 1u);
    const std::size_t sends =
        GetParam().failure == Failure::Stall ? 1 + static_cast<std::size_t>(std::floor(BrokenSeconds() / patience)) : 1;
    EXPECT_LE(loaded, sends) << BrokenSeconds() << " s stalled, " << patience << " s of patience";
}

/// Texts that cannot be downloaded leave the shipped ones in place.
void ServerFailures::PlayTranslations() {
    GameDriver& game = Start(GetParam().variant, PastTheTutorials());
    Break();
    game.Wait("Accept");
    EXPECT_NE(ScreenReader::Tree("Accept").find("Label \"" + Testing::Said("LID_LEGAL_ACCEPT") + "\""),
              std::string::npos)
        << ScreenReader::Tree("Accept");
    OnTheMapAfterTheTerms(game);
    EXPECT_EQ(PopupShown(), GetParam().popup);
    Mend();
    game.Run(10);
    EXPECT_FALSE(Server().Requests().To(PathOf(Stage::Translations)).empty());
    EXPECT_EQ(PopupShown(), "");
}

TEST_P(ServerFailures, ThePlayerSeesWhatTheFailureCallsForAndLosesNothing) {
    switch (GetParam().stage) {
    case Stage::FirstLogin:
    case Stage::ReturningLogin:
        PlayALogin();
        break;
    case Stage::SyncAfterAWin:
        PlayASync();
        break;
    case Stage::PurchaseValidation:
    case Stage::PurchaseCommand:
        PlayAPurchase();
        break;
    case Stage::Analytics:
        PlayAnalytics();
        break;
    case Stage::Translations:
        PlayTranslations();
        break;
    }
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Stage stage : {Stage::FirstLogin, Stage::ReturningLogin}) {
        cases.push_back({stage, Failure::Down, ""});
        cases.push_back({stage, Failure::Stall, ConnectionError});
        cases.push_back({stage, Failure::InternalError, ConnectionError});
        cases.push_back({stage, Failure::Unavailable, Maintenance});
        cases.push_back({stage, Failure::Garbage, LoginError});
    }
    // A packet that fails on its way is sent again; one whose answer cannot be read leaves the player's state unknown.
    for (const Stage stage : {Stage::SyncAfterAWin, Stage::PurchaseCommand}) {
        cases.push_back({stage, Failure::Down, ""});
        cases.push_back({stage, Failure::Stall, ""});
        cases.push_back({stage, Failure::InternalError, ""});
        cases.push_back({stage, Failure::Unavailable, ""});
        cases.push_back({stage, Failure::Garbage, SyncError});
    }
    for (const Failure failure :
         {Failure::Down, Failure::Stall, Failure::InternalError, Failure::Unavailable, Failure::Garbage}) {
        cases.push_back({Stage::PurchaseValidation, failure, ""});
    }
    for (const Failure failure : {Failure::Down, Failure::Stall, Failure::InternalError, Failure::Unavailable}) {
        cases.push_back({Stage::Analytics, failure, ""});
    }
    for (const Failure failure : {Failure::Stall, Failure::InternalError, Failure::Unavailable, Failure::Garbage}) {
        cases.push_back({Stage::Translations, failure, ""});
    }
    // The dragons map, where a login, a level or a purchase is at stake, with a server to hand out that map at first.
    const std::size_t narrative = cases.size();
    for (std::size_t at = 0; at < narrative; ++at) {
        const Case tried = cases[at];
        const bool login = tried.stage == Stage::FirstLogin || tried.stage == Stage::ReturningLogin;
        const bool atStake = login || tried.stage == Stage::SyncAfterAWin || tried.stage == Stage::PurchaseValidation ||
                             tried.stage == Stage::PurchaseCommand;
        if (atStake && !(login && tried.failure == Failure::Down)) {
            cases.push_back(tried);
            cases.back().variant = "dragons";
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(StagesAndFailures, ServerFailures, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return NameOf(info.param.stage) + NameOf(info.param.failure) +
                                    (info.param.variant == "narrative" ? "" : "OnTheDragonsMap");
                         });

} // namespace

namespace {

using ServerFailuresInALevel = Testing::InProcessJourney;

/// A packet whose answer cannot be read as a level starts ends in the sync error, whose button starts the game
/// again: from the loading screen, logged in once, up to the map, with no trace of the level left behind.
TEST_F(ServerFailuresInALevel, TheRestartAfterASyncErrorInALevelLogsInOnceAndReachesTheMap) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    game.Tap("BattleButton");
    Server().Intervene().Garble("packet", LocalServer::Interventions::Always);
    game.Tap("LevelStartPopup/Play");
    ASSERT_TRUE(game.RunUntil([] { return Host::Dialogs::Top() != nullptr; }, 90));
    EXPECT_EQ(Host::Dialogs::Top()->Title, SyncError);
    const std::size_t logins = Server().Requests().To("user/login").size();
    Server().Intervene().Clear();
    Host::Dialogs::Answer(0);
    game.Wait("BattleButton");
    game.Run(30);
    EXPECT_EQ(Server().Requests().To("user/login").size(), logins + 1);
    EXPECT_EQ(Host::Dialogs::Top(), nullptr);
    EXPECT_FALSE(Shows("GoalsScreen(Clone)"));
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

} // namespace

namespace {

using TheClockTurnedBack = Testing::InProcessJourney;

/// The device's clock turned back an hour while the game was away ends in the sync error, over the map; its button
/// starts the game again, which logs in once more, keeps the level won and sends the player's progress again.
TEST_F(TheClockTurnedBack, WhileTheGameWasAwayItEndsInTheSyncErrorWhoseRestartKeepsTheLevelsWon) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    WinTheNextLevel(game);
    game.Run(25);
    const Velder::Ref<Tessaro::AppEvents::IAppEvents> appEvents = Services::Resolve<Tessaro::AppEvents::IAppEvents>();
    appEvents->TriggerWillGoBackground();
    game.Skip(-3600);
    appEvents->TriggerWasOnBackground();
    ASSERT_TRUE(game.RunUntil([] { return Host::Dialogs::Top() != nullptr; }, 5));
    EXPECT_EQ(Host::Dialogs::Top()->Title, SyncError);
    EXPECT_TRUE(Shows("BattleButton"));

    // The queue stood still under the popup.
    const std::size_t logins = Server().Requests().To("user/login").size();
    const std::size_t packets = Server().Requests().To("packet").size();
    game.Run(45);
    EXPECT_EQ(Server().Requests().To("packet").size(), packets);

    Host::Dialogs::Answer(0);
    game.Wait("BattleButton");
    game.Run(45);
    EXPECT_EQ(Server().Requests().To("user/login").size(), logins + 1);
    EXPECT_GT(Server().Requests().To("packet").size(), packets);
    EXPECT_EQ(Host::Dialogs::Top(), nullptr);
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"2\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    game.Tap("BattleButton");
    EXPECT_TRUE(game.RunUntil([] { return Shows("LevelStartPopup/Play"); }, 5));
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

} // namespace

namespace {

/// How the server goes away after the login.
enum class Away {
    /// It takes no packet.
    FromTheLogin,
    /// It takes the first packet, with the state that the device had then, but its answer is lost; then no more.
    AfterTakingAState,
};

class TheServerAwayAtTheSameLevel : public Testing::InProcessJourney, public ::testing::WithParamInterface<Away> {};

/// What the player does at the level that the server has while the server cannot be reached, such as the welcome gift
/// collected or a life lost by leaving a level, is kept by the next start that finds the server again, which then
/// takes it; the gift, which that start's login still lists, is neither shown nor paid again. So too when the server
/// took a state that the device sent before it went away, and gives that state back.
TEST_P(TheServerAwayAtTheSameLevel, WhatThePlayerDidMeanwhileIsKeptAndReachesTheServerOnce) {
    // The camera where the player left it, at a position that no float holds exactly.
    const std::string player =
        PastTheTutorials(R"("level": 6, "camera": {"position": [1.3, -4.2, 0.7], "rotation": [0.0, 0.0, 0.0, 1.0]}, )");
    FirstStartOnTheDragonsMap(player);
    {
        LocalServer::Server server(ServerOptionsOfTheGame("dragons"));
        if (GetParam() == Away::AfterTakingAState) {
            server.Intervene().LoseAnswer("packet", 503);
        }
        server.Intervene().Fail("packet", 503, LocalServer::Interventions::Always);
        // The gift collected, then the level left twice after a move.
        const std::string leaveTheLevel =
            "wait LevelStartPopup/Play\nrun 1\ntap LevelStartPopup/Play\nrun 4\nautoplay 3\n"
            "tap PauseButton\nrun 1\ntap Quit\nrun 1\n"
            "tap PausePopup(Clone)/Frame/Content/Quit\n";
        PlayBefore("wait BattleButton\ntap NewsButton\ntap NewsRow(Clone)/Button\nrun 2\ntap BattleButton\n" +
                       leaveTheLevel + leaveTheLevel + "wait LevelStartPopup/Play\nrun 25\n",
                   "--backend " + server.BaseUrl());
        if (GetParam() == Away::AfterTakingAState) {
            const std::vector<LocalServer::Exchange> packets = server.Requests().To("packet");
            ASSERT_FALSE(packets.empty());
            ASSERT_NE(packets.front().body.find(R"("sync")"), std::string::npos) << packets.front().body;
        }
    }
    GameDriver& game = Start("dragons", player);
    game.Wait("BattleButton");
    game.Run(3);
    EXPECT_NE(ScreenReader::Tree("Lives").find("Label \"3\""), std::string::npos) << ScreenReader::Tree("Lives");
    EXPECT_EQ(ShownCoins(), 700);
    game.Tap("NewsButton");
    game.Run(1);
    EXPECT_FALSE(Shows("NewsRow(Clone)")) << ScreenReader::Tree("NewsPopup(Clone)");
    EXPECT_TRUE(game.RunUntil(
        [&] {
            return ServerCopy().find(R"("l":3)") != std::string::npos &&
                   ServerCopy().find(R"("c":700)") != std::string::npos;
        },
        60))
        << ServerCopy();
    // The backend has the gift's removal, so the next login has it no more; a server that took the first packet took
    // it there.
    EXPECT_EQ(Server().Requests().Commands("inbox.message.remove").empty(), GetParam() == Away::AfterTakingAState);
    EXPECT_TRUE(driver->Errors().empty()) << driver->Errors().front();
}

INSTANTIATE_TEST_SUITE_P(FromTheLoginOrAfterTakingAState, TheServerAwayAtTheSameLevel,
                         ::testing::Values(Away::FromTheLogin, Away::AfterTakingAState));

/// A packet that the backend refuses whole, which carries the gift taken from the inbox, leaves the backend's state as
/// it was, and the next start takes that state: the gift is offered again. Were the device's copy to win, it would put
/// the refused state over the backend's at every start.
TEST_F(InProcessJourney, AStateInAPacketThatTheBackendRefusesWholeGivesWayToTheBackendsAtTheNextStart) {
    FirstStartOnTheDragonsMap(PastTheTutorials(R"("level": 6, )"));
    GameDriver& game = Start("dragons");
    game.Wait("BattleButton");
    game.Run(25);
    Server().Intervene().RefusePackets(LocalServer::Interventions::Always);
    game.Tap("NewsButton");
    game.Tap("NewsRow(Clone)/Button");
    EXPECT_TRUE(RunWatching(
        [] {
            const Host::Dialog* dialog = Host::Dialogs::Top();
            return dialog && dialog->Title == SyncError;
        },
        60));
    EXPECT_EQ(ShownCoins(), 700);
    const std::uint64_t user = Server().LastUserId();
    EXPECT_NE(Server().PlayerState(user).value_or("").find(R"("c":500)"), std::string::npos)
        << Server().PlayerState(user).value_or("");
    driver.reset();

    const std::string printed =
        PlayBefore("wait BattleButton\nrun 3\ntree ResourceBar\ntap NewsButton\nrun 1\ntree NewsPopup(Clone)\n",
                   "--variant dragons");
    const std::size_t coins = printed.find("Coins");
    const std::size_t label = coins == std::string::npos ? coins : printed.find("Label \"", coins);
    ASSERT_NE(label, std::string::npos) << printed;
    EXPECT_EQ(std::stoi(printed.substr(label + 7)), 500) << printed;
    EXPECT_NE(printed.find("NewsRow(Clone)"), std::string::npos) << printed;
}

} // namespace
