#include "in_process_journey.h"

#include "engine/core/time.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/core/dependency/services.h"
#include "host/dialog/dialogs.h"
#include "host/transfer/transfers.h"
#include "support/stalling_listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Tessaro::Dependency::Services;
using Testing::StallingListener;

/// A backend that takes the login and then hangs, silent or after the start of an answer, at the start of a player
/// whose game is saved on the device.
class AStallingBackend : public Testing::InProcessJourney,
                         public ::testing::WithParamInterface<StallingListener::Reply> {
protected:
    GameDriver& StartAgainst(const StallingListener& backend) {
        LaunchOptions options;
        options.dataDirectory = GameDirectory().string();
        options.backend = backend.BaseUrl();
        driver = std::make_unique<GameDriver>(options);
        return *driver;
    }

    /// Lets the backend take the request that the game has just sent, and give what answer it gives, while the game's
    /// clock stands: under load the backend's thread may lag the game's frames by a second or more, and the silence
    /// that the game counts, on its own clock, begins with the last bytes moved either way.
    static bool LetTheBackendCatchUp(const StallingListener& backend, std::size_t logins) {
        const auto givenUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (backend.RequestsTo("user/login") < logins) {
            if (std::chrono::steady_clock::now() > givenUp) {
                return false;
            }
            Host::Transfers::Finish(0.01);
        }
        Host::Transfers::Finish(0.1);
        return true;
    }

    /// Runs until a system dialog shows; a driven game that waited between frames for answers that never come would
    /// take hours, so a minute of real time ends it.
    static bool RunUntilADialog(GameDriver& game, float seconds) {
        const auto givenUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        return game.RunUntil(
                   [&] { return Host::Dialogs::Top() != nullptr || std::chrono::steady_clock::now() > givenUp; },
                   seconds) &&
               Host::Dialogs::Top() != nullptr;
    }
};

TEST_P(AStallingBackend, GivesTheConnectionErrorOnceTheLoginsInactivityTimeOutRunsOutAndRetryWaitsAsLong) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 25\n", "--player " + PastTheTutorials());
    const std::string saved = Read(GameDirectory() / "player.json");
    StallingListener backend(GetParam());
    GameDriver& game = StartAgainst(backend);
    const auto login = Services::Resolve<Tessaro::Login::ILogin>({}, nullptr).As<Tessaro::Login::TessaroLogin>();
    ASSERT_TRUE(login);
    const float patience = login->ActivityTimeout;
    EXPECT_EQ(patience, 15);
    // Both moments are read from the game's own clock, which a driven game moves by whole frames.
    std::vector<double> sent;
    Velder::Object owner;
    login->HttpRequestEvent.Add(&owner, [&](const auto&) { sent.push_back(Velder::Time::RealtimeSinceStartup()); });

    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(game.RunUntil([&] { return sent.size() == attempt; }, patience));
        ASSERT_TRUE(LetTheBackendCatchUp(backend, attempt)) << "attempt " << attempt;
        ASSERT_TRUE(RunUntilADialog(game, patience * 2)) << "attempt " << attempt;
        EXPECT_EQ(Host::Dialogs::Top()->Title, Testing::Said("game_errors.connection_error_title"));
        // A retry may wait its turn behind a report of the analytics that the backend holds too, but its own
        // silence is counted from its sending, and the report ahead was sent before it.
        EXPECT_NEAR(Velder::Time::RealtimeSinceStartup() - sent.back(), patience, 0.5) << "attempt " << attempt;
        Host::Dialogs::Answer(0);
    }
    login->HttpRequestEvent.RemoveAllOf(&owner);
    EXPECT_EQ(Read(GameDirectory() / "player.json"), saved);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(SilentOrHalfwayThroughItsAnswer, AStallingBackend,
                         ::testing::Values(StallingListener::Reply::None, StallingListener::Reply::Half),
                         [](const ::testing::TestParamInfo<StallingListener::Reply>& info) {
                             return info.param == StallingListener::Reply::None ? "Silent" : "HalfwayThroughItsAnswer";
                         });

using ABackendThatHoldsTheAnalytics = Testing::InProcessJourney;

/// The backend answers all but the reports of the analytics, which it holds. A retry of the login sent just after a
/// report waits its turn behind it, but its answer is taken meanwhile: the map comes once what is left of that
/// report's inactivity time-out has run out, and no later.
TEST_F(ABackendThatHoldsTheAnalytics, ARetryOfTheLoginWaitsNoLongerThanTheReportAheadOfIt) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 25\n", "--player " + PastTheTutorials());
    GameDriver& game = Start();
    Server().Intervene().Fail("user/login", 408);
    Server().Intervene().Stall("unauthorized/track");
    const float patience =
        Services::Resolve<Tessaro::Login::ILogin>().As<Tessaro::Login::TessaroLogin>()->ActivityTimeout;
    // When the analytics hand each report to the client, on the game's clock: at or before it goes out, as it may
    // wait its turn behind the failed login. They send one report at a time.
    std::vector<double> reports;
    Velder::Object owner;
    const auto client = Services::Resolve<Tessaro::Network::IHttpClient>();
    client->RequestSetup().Add(&owner, [&](const Velder::Ref<Tessaro::Network::HttpRequest>& request) {
        if (request->Url() && request->Url()->Path().ends_with("/unauthorized/track")) {
            reports.push_back(Velder::Time::RealtimeSinceStartup());
        }
    });
    ASSERT_TRUE(game.RunUntil([] { return Host::Dialogs::Top() != nullptr; }, patience));
    EXPECT_EQ(Host::Dialogs::Top()->Title, Testing::Said("game_errors.connection_error_title"));
    ASSERT_TRUE(game.RunUntil([] { return Host::Transfers::InFlight() > 0; }, patience));
    ASSERT_FALSE(reports.empty());

    const double held = reports.back();
    const double retried = Velder::Time::RealtimeSinceStartup();
    Host::Dialogs::Answer(0);
    game.Wait("BattleButton");
    const double shown = Velder::Time::RealtimeSinceStartup();
    client->RequestSetup().RemoveAllOf(&owner);
    // The map waits for the report's whole time-out, which counts from no earlier than the report was handed over,
    // and comes no later than that time-out from the retry, when the report was in flight.
    EXPECT_GT(shown - held, patience - 0.1);
    EXPECT_LT(shown - retried, patience + 3);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// A purchase made just after a report went out waits behind it for its check; its packet, which goes before the
/// reports, follows at once. It is granted once, and no failure is shown.
TEST_F(ABackendThatHoldsTheAnalytics, APurchaseIsGrantedOnceTheReportAheadOfItHasTimedOut) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    const float patience =
        Services::Resolve<Tessaro::Login::ILogin>().As<Tessaro::Login::TessaroLogin>()->ActivityTimeout;
    Server().Intervene().Stall("track");
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return std::ranges::any_of(Server().Requests().To("track"),
                                       [](const auto& held) { return held.status == 0; });
        },
        10));
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    const double bought = Velder::Time::RealtimeSinceStartup();
    toasts.clear();
    game.Tap("SystemDialog/DialogButton0");
    ASSERT_TRUE(RunWatching([] { return ShownCoins() == 800; }, 60)) << ScreenReader::Tree("ResourceBar");
    const double waited = Velder::Time::RealtimeSinceStartup() - bought;
    EXPECT_LT(waited, patience + 3);
    EXPECT_TRUE(game.RunUntil([&] { return Server().Requests().Commands("purchase").size() == 1; }, 5));
    EXPECT_TRUE(RunWatching([] { return !Shows("BlockPurchaseScreen(Clone)"); }, 30));
    EXPECT_EQ(toasts, std::vector<std::string>{Testing::Said("LID_PURCHASE_NOTIFICATION_SUCCESS")});
    game.Run(30);
    EXPECT_EQ(Server().Requests().Commands("purchase").size(), 1u);
    EXPECT_EQ(ShownCoins(), 800);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

using AStallingBackendInPlay = Testing::InProcessJourney;

/// The backend turns silent halfway through its answer to the packet that carries a win: the player goes on to the
/// map with the win, the packet goes out again, and once the backend answers again it has the win.
TEST_F(AStallingBackendInPlay, HalfwayThroughAnAnswerNeitherHoldsThePlayerNorLosesTheWin) {
    GameDriver& game = OnTheStoryMap(PastTheTutorials());
    const Velder::Ref<Tessaro::Login::ILogin> login = Services::Resolve<Tessaro::Login::ILogin>();
    const std::string answering = login->BaseUrl();
    const StallingListener stalling(StallingListener::Reply::Half);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Autoplay();
    login->SetBaseUrl(stalling.BaseUrl());
    game.Tap("WinPopup/Continue");
    game.Wait("BattleButton");
    EXPECT_NE(ScreenReader::Tree("BattleButton").find("Label \"2\""), std::string::npos)
        << ScreenReader::Tree("BattleButton");
    ASSERT_TRUE(game.RunUntil([&] { return stalling.RequestsTo("packet") >= 2; }, 60));
    EXPECT_NE(Read(GameDirectory() / "player.json").find("\"level\":1,"), std::string::npos);

    login->SetBaseUrl(answering);
    EXPECT_TRUE(game.RunUntil([&] { return ServerCopy().find("\"level\":1,") != std::string::npos; }, 60))
        << ServerCopy();
    EXPECT_EQ(Host::Dialogs::Top(), nullptr);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace
