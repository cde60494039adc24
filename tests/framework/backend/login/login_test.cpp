/*
 * Drives the backend login through whole runs against the local server, from a first start to
 * restarts, failures and support links. A typical test arranges the server's answers or the stored
 * values, logs in, and then compares the outcome with the requests the server noted, the events
 * the game received and what the storage holds. The identity consists of a user id, a security
 * token and a registered flag. StartGame creates a new login on the same storage, so whatever
 * survives it was persisted. Server interventions are set before the login they are meant for.
 */
#include "login_fixture.h"

#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/storage/persistent_attr_storage.h"
#include "framework/data/storage/transition_attr_storage.h"

#include <set>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Login {
namespace {

using LocalServer::Interventions;
using LoginTest = LoginFixture;

constexpr const char* UserIdKey = "TessaroLoginUserId";
// Stored as False while an identity has not yet been accepted and as True after a successful
// login. It decides whether a refused identity may be replaced.
constexpr const char* RegisteredKey = "TessaroLoginHasRegistered";

TEST_F(LoginTest, TheFirstRunMakesAnIdentityThatTheNextRunUses) {
    device->Values.ScreenSize = {1280, 720};
    login->Login(Collect());
    // Read before the outcome is awaited: the flag is already written as False while the request
    // is under way.
    EXPECT_EQ(Stored(RegisteredKey), "False");
    EXPECT_FALSE(Outcome().HasError());
    EXPECT_EQ(Stored(RegisteredKey), "True");
    EXPECT_EQ(Testing::JsonText(gameData->AsDic()->Get("user")), NewPlayer);
    EXPECT_EQ(tracked, (std::vector<std::string>{"game.loading", "game.login"}));

    // The new login object holds nothing from the first, so the matching id and token below come
    // from the storage.
    StartGame();
    EXPECT_FALSE(LogIn().HasError());
    const auto logins = Logins();
    // Stops the test here if a request is missing, because the lines below index into the list.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(std::to_string(logins[0].userId), Stored(UserIdKey));
    EXPECT_EQ(logins[1].userId, logins[0].userId);
    EXPECT_EQ(logins[1].Form("security_token"), logins[0].Form("security_token"));
    EXPECT_EQ(logins[1].deviceId, "devc0042-long");
    EXPECT_EQ(logins[1].Form("device_screen_width"), "1280");
    EXPECT_EQ(logins[1].Form("link_change"), "0");
    EXPECT_TRUE(logins[1].query.empty());
}

/// The player's preferences, whose writes fail once `refuse` is set, as a store does with a directory where its file
/// was.
class RefusingStorage final : public Velder::Object, public IAttrStorage {
public:
    // Shares the wrapped storage, so the test can still inspect it directly through Stored.
    explicit RefusingStorage(Ref<IAttrStorage> kept) : _kept(std::move(kept)) {}

    Ref<Attr> Load(const std::string& key) override { return _kept->Load(key); }
    void Save(const std::string& key, const Ref<Attr>& tree) override {
        // Throws before forwarding, so a refused write leaves the kept value as it was.
        Refuse();
        _kept->Save(key, tree);
    }
    void Remove(const std::string& key) override {
        Refuse();
        _kept->Remove(key);
    }
    bool Has(const std::string& key) override { return _kept->Has(key); }

    // Open to the test, which switches it between logins to imitate a store that fills up and
    // later has room again.
    bool refuse = false;

private:
    void Refuse() const {
        if (refuse) {
            throw IOException("Cannot write the stored value: Is a directory");
        }
    }

    Ref<IAttrStorage> _kept;
};

// Every login confirms the identity that the device holds; a store that can no longer take that write does not fail
// the login of a player whom it still knows.
TEST_F(LoginTest, AStoreThatRefusesWritesStillLogsInTheIdentityThatItHolds) {
    // Registers the player while writes still work, so the second run has a complete identity to
    // read.
    ASSERT_FALSE(LogIn().HasError());
    const std::string userId = Stored(UserIdKey);
    const auto refusing = Make<RefusingStorage>(storage);
    StartGame();
    // Has to follow StartGame, which gives the new login the fixture's plain storage.
    login->SetStorage(refusing);
    refusing->refuse = true;

    const Base::Error outcome = LogIn();
    EXPECT_FALSE(outcome.HasError()) << outcome.ToString();
    EXPECT_EQ(Logins().back().userId, Logins().front().userId);
    EXPECT_EQ(Stored(UserIdKey), userId);
    EXPECT_EQ(Stored(RegisteredKey), "True");
}

// A device that cannot keep the identity that a login would send fails the login with a message that says so, and
// the backend makes no account for it; once the store takes it, a retry logs in with the id and the token that the
// next run knows. A registered player whose token is lost meets the backend's refusal then, as with room.
TEST_F(LoginTest, AnIdentityThatTheStoreRefusesIsNeverSentAndARetryWithRoomSendsTheOneKept) {
    struct Case {
        const char* name;
        // Keys removed after a successful login; an empty list stands for a device that has never
        // logged in.
        std::vector<const char*> lost;
    };
    for (const Case& lost : {Case{"new_device_", {}}, Case{"lost_token_", {"TessaroLoginClientToken"}},
                             Case{"new_id_", {UserIdKey, RegisteredKey}}}) {
        SCOPED_TRACE(lost.name);
        // Replaces the fixture's storage, so each case starts from its own store and both
        // StartGame and Stored use it.
        storage = Make<PlayerPrefsAttrStorage>(lost.name);
        StartGame();
        if (!lost.lost.empty()) {
            ASSERT_FALSE(LogIn().HasError());
            for (const char* key : lost.lost) {
                storage->Remove(key);
            }
            // Starts a new run, so the login cannot fall back on the lost values it still has in
            // memory.
            StartGame();
        }
        // The server's list spans all cases, so later checks count from here. It is 0 for the
        // first case and more afterwards.
        const std::size_t sent = Logins().size();
        const auto refusing = Make<RefusingStorage>(storage);
        login->SetStorage(refusing);
        refusing->refuse = true;
        errors.clear();

        const Base::Error refused = LogIn();
        EXPECT_EQ(Logins().size(), sent);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.front().type, ErrorType::Login);
        EXPECT_EQ(refused.ClientMsg, "This device cannot keep your account: its storage is full or locked. Free some "
                                     "space, then retry.");
        // The cause from the storage goes into Msg, while ClientMsg holds the text for the player.
        EXPECT_NE(refused.Msg.find("Is a directory"), std::string::npos) << refused.Msg;

        // The retry uses the same login object, so the refused attempt must not leave it stuck.
        refusing->refuse = false;
        const Base::Error retried = LogIn();
        ASSERT_EQ(Logins().size(), sent + 1);
        EXPECT_EQ(Logins().back().Form("security_token"), Stored("TessaroLoginClientToken"));
        EXPECT_EQ(std::to_string(Logins().back().userId), Stored(UserIdKey));
        // This player is registered under the old token, so the newly made one is refused. The id
        // is kept and no success follows, hence the remaining checks are skipped. The name is
        // turned into a string to compare text, not pointers.
        if (lost.name == std::string("lost_token_")) {
            EXPECT_EQ(errors.back().type, ErrorType::InvalidSecurityToken);
            continue;
        }
        EXPECT_FALSE(retried.HasError()) << retried.ToString();
        StartGame();
        EXPECT_FALSE(LogIn().HasError());
        // Index sent is the first request of this case, the retry, so the next run is compared
        // with the identity kept then.
        EXPECT_EQ(Logins().back().userId, Logins()[sent].userId);
    }
}

// The token opens the player's account, so the player preferences, which anyone who copies the game's files can read,
// never hold it, nor keep the copy that an older version left there; the player logs in as before all the same.
TEST_F(LoginTest, TheTokenStaysOutOfThePreferencesAndTheSamePlayerLogsInAfterARestart) {
    const auto preferencesFile = [] {
        // Writes pending preferences to disk first; otherwise the file could lack a token that is
        // already set in memory.
        Preferences::Save();
        return IO::FileUtils::ReadAllText(Preferences::FilePath());
    };
    // In the first case the token should never reach the preferences; in the second it is planted
    // there and has to be removed by the next login.
    for (const std::string save : {"fresh_", "older_"}) {
        const auto preferences = Make<PlayerPrefsAttrStorage>(save);
        const auto keyStore = Make<PersistentAttrStorage>("uid", save);
        // Both stores are wrapped as one, with the preferences as the first and the key store as
        // the second. The two are kept by the test, so it can plant a value in one of them and
        // wrap them again later.
        auto persistent = Make<TransitionAttrStorage>(preferences, keyStore);
        StartGame();
        login->SetStorage(persistent);
        ASSERT_FALSE(LogIn().HasError()) << save;
        const LocalServer::Exchange first = Logins().back();
        const std::string token = first.Form("security_token");
        EXPECT_EQ(preferencesFile().find(token), std::string::npos) << save;
        if (save == "older_") {
            preferences->Save("TessaroLoginClientToken", Make<AttrString>(token));
            // Proves that a token in the preferences is visible in the file, without which its
            // absence later would show nothing.
            ASSERT_NE(preferencesFile().find(token), std::string::npos);
        }

        // A new wrapper over the same two stores imitates a restart.
        persistent = Make<TransitionAttrStorage>(preferences, keyStore);
        StartGame();
        login->SetStorage(persistent);
        EXPECT_FALSE(LogIn().HasError()) << save;
        EXPECT_EQ(Logins().back().userId, first.userId) << save;
        EXPECT_EQ(Logins().back().Form("security_token"), token) << save;
        EXPECT_EQ(preferencesFile().find(token), std::string::npos) << save;
        // The user id does stay in the preferences, which also shows that the right file is
        // searched.
        EXPECT_NE(preferencesFile().find(std::to_string(first.userId)), std::string::npos) << save;
    }
}

TEST_F(LoginTest, AnAuthorisedRequestIsAcceptedAndTheClockFollowsTheServer) {
    server.SetClockOffset(3600);
    LogIn();
    // The server runs 3600 seconds ahead, and the login takes that over as the offset; the margin
    // allows for the time the exchange takes.
    EXPECT_NEAR(Utils::TimeUtils::Offset().TotalSeconds(), 3600, 1.1);

    const auto request = Make<Network::HttpRequest>();
    // A timeout set by the caller is kept, while the activity timeout, left unset here, is filled
    // in as 15.
    request->Timeout = 7;
    request->SetBody(R"({"pid":1})");
    // The doubled slash must not upset the address: the server notes the request under "packet".
    login->SetupHttpRequest(request, "//packet");
    client->Send(request);
    Settle();
    EXPECT_EQ(server.Requests().To("packet").at(0).status, 200);
    EXPECT_EQ(request->Timeout, 7);
    EXPECT_EQ(request->ActivityTimeout, 15);
    EXPECT_EQ(login->User()->ToString().find(login->SessionId()), std::string::npos);
}

TEST_F(LoginTest, TheAnswerIsReadInEveryEncoding) {
    using enum LocalServer::Encoding;
    // Adds a key the game does not know and a long repetitive text, which gives the compressed
    // encodings something to shrink and the reader something to skip.
    server.PatchLoginAnswers(R"({"unknown":{"padding":")" + std::string(500, 'a') + R"("}})");
    for (const auto encoding : {Plain, Gzip, Deflate, Lz4}) {
        server.Intervene().SetEncoding(encoding);
        // Cleared so that data from the previous encoding cannot satisfy the check.
        gameData = nullptr;
        EXPECT_FALSE(LogIn().HasError());
        EXPECT_EQ(Testing::JsonText(gameData->AsDic()->Get("config")), Configuration);
    }
}

TEST_F(LoginTest, TheBackendMayNameAnotherUser) {
    // Removes the fixture's stream handler, so gameData can only come from the tree event added
    // below.
    login->NewUserStreamEvent.Clear();
    std::vector<bool> changes;
    login->NewUserEvent.Add(&owner, [&](const Ref<Attr>& data, bool changed) {
        gameData = data;
        changes.push_back(changed);
    });
    LogIn();
    // This is 2^64 - 1, the largest 64-bit id. It would not survive a signed integer or a double,
    // so it also checks that the full range is kept.
    server.PatchLoginAnswers(R"({"login_data":{"user_id":"18446744073709551615"}})");
    LogIn();
    // The first login reports no change although the player is new; only an id that differs from
    // the one sent counts as a change.
    EXPECT_EQ(changes, (std::vector{false, true}));
    EXPECT_EQ(Stored(UserIdKey), "18446744073709551615");
    EXPECT_EQ(Testing::JsonText(gameData->AsDic()->Get("user")), NewPlayer);
}

TEST_F(LoginTest, WithoutAConnectionOrABackendTheGameLoadsLocally) {
    server.Stop();
    EXPECT_FALSE(LogIn().HasError());
    EXPECT_FALSE(login->User());
    // The backend has not accepted this identity, so it must stay marked as unregistered even
    // though the login succeeded.
    EXPECT_EQ(Stored(RegisteredKey), "False");

    EXPECT_THROW(login->SetBaseUrl("no address"), InvalidOperationException);
    login->SetBaseUrl("");
    login->Login(Collect());
    // Read without Settle, so this login has to call back before Login returns.
    EXPECT_FALSE(outcomes.at(0).HasError());
    // Both logins told the game to load, one with the server stopped and one without a backend.
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoginTest, ASilentBackendIsAConnectionErrorAndARetrySucceeds) {
    // A fixed id makes the signature predictable: 6699 is 1A2B in hexadecimal. The last part is
    // the first eight characters of the device id.
    storage->Save(UserIdKey, Make<AttrString>("6699"));
    server.Intervene().Stall();
    login->Login(Collect());
    RunUnanswered(17);
    EXPECT_EQ(Outcome().Code, 408);
    EXPECT_EQ(errors.at(0).data->GetValue("signature")->ToString(), "14:1A2B:devc0042");

    // Waits until the server has noted the stalled request, so that Resume does not come before
    // it.
    ASSERT_TRUE(RunUntilReally([&] { return !Logins().empty(); }));
    server.Intervene().Resume();
    EXPECT_FALSE(LogIn().HasError());
}

TEST_F(LoginTest, OnlyAnIdentityThatNeverRegisteredIsReplacedWhenRefused) {
    // Six refusals use up the whole first login. The second login then meets two more and succeeds
    // on its third attempt.
    server.Intervene().Fail("user/login", 480, 6);
    EXPECT_EQ(LogIn().Msg, "Max amount of login retries reached.");
    server.Intervene().Fail("user/login", 480, 2);
    EXPECT_FALSE(LogIn().HasError());

    std::set<std::uint64_t> ids;
    std::set<std::string> tokens;
    for (const auto& attempt : Logins()) {
        ids.insert(attempt.userId);
        tokens.insert(attempt.Form("security_token"));
    }
    // Six attempts plus three make nine, each with a new id, while the token stays the same
    // throughout.
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(tokens.size(), 1u);

    const std::string id = Stored(UserIdKey);
    // Stores a dictionary where text is expected. An unreadable flag has to count as registered,
    // because replacing the id would lose the account.
    storage->Save(RegisteredKey, Make<AttrDic>());
    StartGame();
    // A token that does not belong to the stored id makes the backend refuse it.
    login->SetSecurityToken("another");
    LogIn();
    EXPECT_EQ(errors.back().type, ErrorType::InvalidSecurityToken);
    EXPECT_EQ(Stored(UserIdKey), id) << "a damaged flag must not cost the account";
}

TEST_F(LoginTest, RecoverableFailuresAreRetriedWithinTheBudget) {
    StartGame({.ConnectivityErrors = 2});
    server.Intervene().Fail("user/login", 500, 5);
    EXPECT_EQ(LogIn().Msg, "There was an error with the connection.");
    // A budget of two allows the first attempt and two retries, which uses three of the five
    // failures.
    EXPECT_EQ(Logins().size(), 3u);
    // The two failures left over are absorbed by this login's own retries, so the budget starts
    // afresh with each login.
    EXPECT_FALSE(LogIn().HasError());
}

TEST_F(LoginTest, EveryBadAnswerEndsInOneTypedError) {
    const std::string user = R"("login_data":{"user_id":"255"})";
    struct Case {
        LocalServer::Response answer;
        ErrorType type;
        // Only the beginning of the message is compared, so an empty text accepts any message.
        std::string message;
    };
    // Status 503 alone means maintenance, but with an error message in the body it is an ordinary
    // login error. Answers that break off after a valid user still fail as parse errors, whereas a
    // transfer cut short is a login error.
    const Case cases[] = {
        {{285}, ErrorType::Upgrade, "The game needs to be upgraded."},
        {{478}, ErrorType::DeviceNotSupported, "The device is not supported."},
        {{479, "<html>"}, ErrorType::Rooted, "The device has been rooted."},
        {{482}, ErrorType::Login, "HTTP Server responded with error code."},
        {{503, R"({"error":{"message":"Down"}})"}, ErrorType::Login, "Down"},
        {{503}, ErrorType::MaintenanceMode, "Game is under maintenance."},
        {{200}, ErrorType::UserParse, "Empty login response"},
        {{200, "{}"}, ErrorType::UserParse, "Could not load the user."},
        {{200, R"({"login_data":[1]})"}, ErrorType::UserParse, "Could not load the user."},
        {{200, "{" + user}, ErrorType::UserParse, ""},
        {{200, "{" + user + R"(,"game_data":{"a":[1,)"}, ErrorType::UserParse, ""},
        {{200, "{" + user + ",?}"}, ErrorType::UserParse, ""},
        {{.body = "{}", .headers = {{"Content-Encoding", "identity"}}}, ErrorType::UserParse, "Unknown encoding."},
        {{.body = "{" + user + "}", .cutOff = true}, ErrorType::Login, ""},
        {{200, R"({"generic_data":{"forced_upgrade":{"message":"Old"}}})"}, ErrorType::Upgrade, "Old"},
        {{200, R"({"generic_data":{"forced_upgrade":{}}})"}, ErrorType::Upgrade, "The game needs to be upgraded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer.status) + " " + c.answer.body);
        // The same login serves all cases, so the errors are cleared to count just this one.
        errors.clear();
        server.Intervene().Answer("user/login", c.answer);
        const Base::Error error = LogIn();
        EXPECT_TRUE(error.HasError());
        EXPECT_TRUE(error.Msg.starts_with(c.message)) << error.Msg;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].type, c.type);
        // Data may be null, hence the check before the call. Since the login is reused, this also
        // shows that a forced upgrade from one case does not linger into the next.
        EXPECT_EQ(login->Data() && login->Data()->ForcedUpgradeRequired(), c.type == ErrorType::Upgrade);
    }
}

TEST_F(LoginTest, GameDataThatTheGameRefusesFailsTheLogin) {
    // Runs alongside the fixture's handler, which accepts the data; a single refusal is enough to
    // fail the login.
    login->NewUserStreamEvent.Add(&owner, [](const auto&) { return false; });
    EXPECT_EQ(LogIn().Msg, "Could not load Game Data");
    EXPECT_EQ(errors.at(0).type, ErrorType::GameDataParse);
}

TEST_F(LoginTest, MaintenanceBringsItsTextsAndIsTrackedOnceAMinute) {
    // 255 appears as FF in the signature below, next to the status 503.
    storage->Save(UserIdKey, Make<AttrString>("255"));
    server.Intervene().Answer("", {503, R"({"generic_data":{"maintenance_data":{"title":"Soon"}}})"},
                              Interventions::Always);
    LogIn();
    LogIn();
    EXPECT_EQ(login->Data()->Maintenance->Title, "Soon");
    // The second failure is still notified to the game; only its tracking is held back.
    EXPECT_EQ(errors.at(1).data->GetValue("signature")->ToString(), "19-503:FF:devc0042");
    EXPECT_EQ(std::ranges::count(tracked, "errors.login_error"), 1);
    // Moves just past a minute, after which the next failure is tracked again.
    Time::SkipWallClock(61);
    LogIn();
    EXPECT_EQ(std::ranges::count(tracked, "errors.login_error"), 2);
}

TEST_F(LoginTest, ASecondLoginAbandonsTheFirst) {
    // Not awaited, so the next login starts while this one is still open. Its callback must never
    // run.
    login->Login({&owner, [](const Base::Error&) { ADD_FAILURE(); }});
    EXPECT_FALSE(LogIn().HasError());
    // The abandoned login must not hand its data to the game either.
    EXPECT_EQ(loads, 1);
}

TEST_F(LoginTest, ASupportLinkLoadsAnotherUserReadOnlyUntilItsTokenIsRefused) {
    // Logs in as the player first, so there is an own id that the support link could wrongly
    // overwrite.
    LogIn();
    const std::string own = Stored(UserIdKey);
    server.SetPlayerState(42, R"({"level":9})");
    login->AppEvents = appEvents;
    // The link below names an address that is not in this list. The login must still go to the
    // local server, and the level set for user 42 shows that it did.
    login->EnvironmentUrls = {server.BaseUrl()};
    const auto open = [&](const std::string& token) {
        appEvents->SetSource(AppEvents::AppSource("zarn://load-external-user?userId=42&privilegedToken=" + token +
                                                  "&envurl=http://127.0.0.1:1/thief"));
    };

    open(SupportToken);
    EXPECT_FALSE(LogIn().HasError());
    EXPECT_EQ(Testing::JsonText(gameData->AsDic()->Get("user")), R"({"level":9})");
    EXPECT_TRUE(login->IsReadOnly());
    // The other user's id is used for the session only and is not stored.
    EXPECT_EQ(Stored(UserIdKey), own);

    open("expired");
    LogIn();
    EXPECT_EQ(errors.at(0).type, ErrorType::InvalidPrivilegeToken);
    // The refused token also ends the support session: with no new link, the next login is the
    // player's own and may write again.
    EXPECT_FALSE(LogIn().HasError());
    EXPECT_FALSE(login->IsReadOnly());
    EXPECT_EQ(std::to_string(login->User()->Id), own);
}

} // namespace
} // namespace Tessaro::Login
