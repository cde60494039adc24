/*
 * Takes one player through a crashed run, a failed login, a won level, a purchase and a reported
 * exception, then searches what the game logged or sent for the login's security token and the
 * packets' session id. The fixture gathers log messages as they come, while request bodies are
 * read from the local server at the end. The crash has to come first, because its report lies in
 * the game directory until a later start sends it. The secrets are known only from the server's
 * record, so texts are collected first and compared last.
 */
#include "in_process_journey.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "framework/backend/crash/i_crash_reporter.h"
#include "framework/core/dependency/services.h"
#include "framework/core/text/base64.h"
#include "host/dialog/dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tessaro::Dependency::Services;
namespace fs = std::filesystem;
using Testing::InProcessJourney;

/// Everything that the game writes down about itself, or tells its backend about itself.
class Secrets : public InProcessJourney, private Velder::Object {
protected:
    Secrets() {
        // A development build shows raw errors and logs more.
        Velder::Application::Settings().isDevelopmentBuild = true;
        // Added in the constructor, before the test body starts the game, so that messages from
        // the start itself are caught too.
        Velder::Debug::MessageLogged().Add(static_cast<Velder::Object*>(this),
                                           [this](const std::string& message, const std::string& stack,
                                                  Velder::LogType) { logged.push_back(message + "\n" + stack); });
    }

    /// The request bodies that reached the server at the path.
    std::vector<std::string> BodiesTo(const std::string& path) const {
        std::vector<std::string> bodies;
        for (const LocalServer::Exchange& exchange : Server().Requests().To(path)) {
            bodies.push_back(exchange.body);
        }
        return bodies;
    }

    /// An earlier start that plays the script and then crashes, leaving its stack, its log and its breadcrumbs.
    void CrashAfter(const std::string& script) const {
        const fs::path steps = GameDirectory().parent_path() / "crashing_steps.txt";
        const fs::path process = GameDirectory().parent_path() / "crashing_process";
        // The last step marks the end, after which the game runs on until it is killed.
        std::ofstream(steps) << script << "tree BattleButton\nrun 100000\n";
        const fs::path playtest = Testing::PlaytestProgram();
        // The inner shell writes down its process id and then becomes the game through exec, so
        // the id stays right for the kill. Line buffering lets grep see the closing tree step's
        // line at once, and the last cat drains the pipe so that the dying game can still write.
        const std::string command =
            "{ sh -c 'echo $$ > " + process.string() + "; exec stdbuf -oL " + playtest.string() + " --player " +
            PastTheTutorials() + " --data-dir " + GameDirectory().string() + " < " + steps.string() +
            " 2>&1'; } | { grep -m1 -q '^BattleButton'; kill -ABRT $(cat " + process.string() + "); cat > /dev/null; }";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The pipeline's status is that of its last cat, so only the files left behind show that
        // the game did crash.
        ASSERT_FALSE(fs::is_empty(GameDirectory() / "crashes"));
    }

    std::vector<std::string> logged;
};

/// A crash report carries its stack and its log in Base64.
std::string Decoded(const std::string& report) {
    // A plain search would miss a secret inside Base64, so both fields are decoded into readable
    // text. A field that is absent is skipped. In {"logcat":"aGk="} the key starts at 1 and is 10
    // long, so the value is read from 11 up to the next quote and gives "logcat: hi".
    std::string decoded;
    for (const char* field : {"stacktrace", "logcat"}) {
        const std::string key = "\"" + std::string(field) + "\":\"";
        const std::size_t start = report.find(key);
        if (start != std::string::npos) {
            const std::size_t from = start + key.size();
            const std::vector<std::uint8_t> bytes =
                Tessaro::Utils::Base64::Decode(report.substr(from, report.find('"', from) - from));
            decoded += std::string(field) + ": " + std::string(bytes.begin(), bytes.end()) + "\n";
        }
    }
    return decoded;
}

TEST_F(Secrets, NoLogReportOrAnalyticsEventHoldsTheSecurityTokenOrTheSession) {
    const std::string level =
        "wait BattleButton\ntap BattleButton\nwait LevelStartPopup/Play\ntap LevelStartPopup/Play\n"
        "autoplay\nwait WinPopup/Continue\ntap WinPopup/Continue\nwait BattleButton\nrun 3\n";
    const std::string purchase =
        "tap Coins/Plus\nwait Small2/StoreItemCell(Clone)/Buy\ntap Small2/StoreItemCell(Clone)/Buy\n"
        "tap SystemDialog/DialogButton0\nrun 10\n";
    CrashAfter("wait Accept\ntap Accept\n" + level + purchase);

    GameDriver& game = Start();
    // A failed login first, whose error is logged, tracked and shown raw.
    Server().Intervene().Fail("user/login", 500);
    game.Wait("SystemDialog");
    Host::Dialogs::Answer(0);
    game.Wait("BattleButton");
    game.Run(3);

    WinTheNextLevel(game);
    // The crashed run won one level and this one wins the next, hence 2; the comma keeps 20 from
    // matching.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const std::optional<std::string> saved = Server().PlayerState(Server().LastUserId());
            return saved && saved->find("\"level\":2,") != std::string::npos;
        },
        60));

    game.Run(3);
    game.Tap("Coins/Plus");
    game.Tap("Small2/StoreItemCell(Clone)/Buy");
    game.Tap("SystemDialog/DialogButton0");
    ASSERT_TRUE(game.RunUntil([&] { return !Server().Requests().Commands("purchase").empty(); }, 30));
    game.Run(10);

    const auto reporter = Services::Resolve<Tessaro::Crash::ICrashReporter>();
    reporter->ReportHandledException(std::runtime_error("A journey's own exception"));
    ASSERT_TRUE(game.RunUntil([&] { return !Server().Requests().To("exceptions").empty(); }, 60));
    game.Run(30);

    // The secrets, as the server received them.
    const std::vector<LocalServer::Exchange> logins = Server().Requests().To("user/login");
    ASSERT_FALSE(logins.empty());
    const std::string token = logins.back().Form("security_token");
    const std::vector<LocalServer::Exchange> packets = Server().Requests().To("packet");
    ASSERT_FALSE(packets.empty());
    const std::string session = packets.back().Query("session_id");
    // An empty secret would be found in every text, so both are checked before the search.
    ASSERT_EQ(token.size(), 36u);
    ASSERT_FALSE(session.empty());

    std::vector<std::string> written = logged;
    // The login's own request is left out, since its form is where the token belongs.
    for (const char* path : {"exceptions", "crash", "track", "unauthorized/track", "packet"}) {
        for (const std::string& body : BodiesTo(path)) {
            written.push_back(std::string(path) + ": " + body);
        }
    }
    // Without these bodies the search would pass with nothing to look at.
    EXPECT_FALSE(BodiesTo("exceptions").empty());
    EXPECT_FALSE(BodiesTo("unauthorized/track").empty());
    for (const std::string& report : BodiesTo("crash")) {
        written.push_back(Decoded(report));
    }
    ASSERT_FALSE(BodiesTo("crash").empty());
    EXPECT_NE(BodiesTo("crash").front().find("level.start"), std::string::npos);
    // Signal 6 is the SIGABRT sent above, which shows that the report is that run's and was
    // decoded.
    EXPECT_NE(Decoded(BodiesTo("crash").front()).find("signal 6"), std::string::npos);
    for (const std::string& text : written) {
        EXPECT_EQ(text.find(token), std::string::npos) << text;
        EXPECT_EQ(text.find(session), std::string::npos) << text;
    }
}

} // namespace
