/*
 * Runs the account links of the login against a test server and scripted Facebook, Game Center and
 * Google services. LogIn opens the session and signs in links in Auto mode, while those in Normal
 * mode wait for LoginLinks. A service account that belongs to another user raises
 * ConfirmLinkEvent, and the answer given to it decides which account goes on. Further tests look
 * up friends, users and photos and pass app requests around. Callbacks gather what they are told
 * in the fixture, where the tests read it once the requests are through.
 */
#include "login_fixture.h"

#include "engine/render/texture/texture.h"
#include "framework/backend/login/links/kinds/facebook_link.h"
#include "framework/backend/login/links/kinds/game_center_link.h"
#include "framework/backend/login/links/kinds/google_play_link.h"
#include "framework/backend/login/users/app_request.h"
#include "framework/core/restart/restarter.h"
#include "framework/data/files/paths_manager.h"
#include "framework/social/facebook/facebook_app_request.h"
#include "scripted_services.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Social;
using Tessaro::Base::Error;

namespace Tessaro::Login {
namespace {

// Larger than a signed 64-bit number can hold and too fine for a double, so the id survives only
// where it is handled as an unsigned integer all the way.
constexpr std::uint64_t OtherUser = 18'000'000'000'000'000'001ULL;

// Counts the restarts asked for instead of carrying them out, so a test goes on and plays the next
// start itself with LogIn.
struct CountingRestarter final : Object, Restart::IRestarter {
    void RestartGame() override { ++restarts; }

    int restarts = 0;
};

class LinksTest : public LoginFixture {
protected:
    // A conflict as the login reported it. The answer is kept as a delegate, so a test can give it
    // later, or give it twice.
    struct Question {
        std::string provider;
        LinkConfirmType type;
        ConfirmBackLinkDelegate answer;
    };

    LinksTest() { AttachLinks(); }

    // Runs once for each fixture and again in the test that calls StartGame, which needs the
    // links, the restarter and the listener attached anew.
    void AttachLinks() {
        login->AddLink(facebookLink);
        login->AddLink(gameCenterLink);
        login->Restarter = restarter;
        login->ConfirmLinkEvent.Add(&owner, [this](const Ref<ILink>& link, auto type, const auto&, auto answer) {
            questions.push_back({link->Name(), type, answer});
        });
    }

    // Expects success even where a single link fails, because such a failure goes to linkErrors
    // and not into the result of LoginLinks.
    void SignIn() {
        login->LoginLinks(Collect());
        EXPECT_FALSE(Outcome().HasError());
    }

    void Decide(std::size_t question, LinkConfirmDecision decision) {
        // A question that was not asked makes at throw, so a missing conflict ends the test here.
        questions.at(question).answer(decision);
        Settle();
    }

    /// The player's Facebook account belongs to another user.
    void RaiseConflict() {
        // The account has to be taken before the sign-in; otherwise it would simply be linked to
        // the current user.
        server.LinkAccount(OtherUser, "fb", "fb-me");
        LogIn();
        SignIn();
    }

    // Puts the error among the outcomes, so Outcome works for user look-ups as well, while users
    // holds just the latest list.
    UsersDelegate CollectUsers() {
        return {&owner, [this](const UserList& found, const Error& error) {
                    users = found;
                    outcomes.push_back(error);
                }};
    }

    Ref<ScriptedFacebook> facebook = Make<ScriptedFacebook>();
    Ref<ScriptedGameCenter> gameCenter = Make<ScriptedGameCenter>();
    // In Normal mode this link stays out of LogIn and is signed in by SignIn. The Manual mode of
    // the next one keeps it out of both until a test changes it.
    Ref<FacebookLink> facebookLink = Make<FacebookLink>(facebook, LinkMode::Normal);
    Ref<GameCenterLink> gameCenterLink = Make<GameCenterLink>(gameCenter, LinkMode::Manual);
    Ref<CountingRestarter> restarter = Make<CountingRestarter>();
    std::vector<Question> questions;
    UserList users;
};

// Both events come at each of the two logins, which makes four counts. At the first login the list
// is empty before the friends are loaded and holds one after; at the second the friend is there
// from the start. The stranger has no account on the server and is not counted.
TEST_F(LinksTest, ANewAccountIsReportedOnceAndBringsItsFriends) {
    server.LinkAccount(7, "fb", "fb-pal");
    facebook->friends = {Make<FacebookUser>("fb-pal", "Pal"), Make<FacebookUser>("fb-stranger")};
    facebookLink->SetMode(LinkMode::Auto);
    std::vector<std::size_t> friendCounts;
    const auto count = [&](const Ref<ILink>&) { friendCounts.push_back(login->Friends().size()); };
    login->NewLinkBeforeFriendsEvent.Add(&owner, count);
    login->NewLinkAfterFriendsEvent.Add(&owner, count);

    LogIn();
    LogIn();

    // The second login finds the account linked already and sends no further link request.
    EXPECT_EQ(server.Requests().To("user/link").size(), 1u);
    EXPECT_EQ(friendCounts, (std::vector<std::size_t>{0, 1, 1, 1}));
    EXPECT_EQ(login->Friends().at(0)->GetName(""), "Pal");
    EXPECT_EQ(login->User()->GetName("fb"), "Me");
    EXPECT_FALSE(gameCenter->connected);

    facebookLink->Logout();
    EXPECT_TRUE(login->Friends().empty());
}

TEST_F(LinksTest, AFailedSignInIsALinkErrorAndTheNextLinkGoesOn) {
    // Game Center now takes part in LoginLinks as well, behind the failing Facebook link.
    gameCenterLink->SetMode(LinkMode::Normal);
    facebook->loginError = Error(5, "Broken");
    LogIn();
    SignIn();
    ASSERT_EQ(linkErrors.size(), 1u);
    EXPECT_EQ(linkErrors[0].data->GetValue("provider_type")->ToString(), "fb");
    EXPECT_TRUE(login->User()->HasLink("gc", "gc-me"));

    // A login that needs its UI is not reported as a link error, so the count stays at the one
    // from before.
    facebook->loginError = Error(FacebookErrors::LoginNeedsUI, "Login needs ui.");
    SignIn();
    EXPECT_EQ(linkErrors.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LinksTest, ChangingRestartsIntoTheOtherAccountWithoutTouchingIt) {
    server.SetPlayerState(OtherUser, R"({"level":30})");
    LogIn();
    // With an account of the same kind already linked, the conflict is of type LinkedToLinked;
    // without this line it would be LooseToLinked, as in the test below.
    server.LinkAccount(login->UserId(), "fb", "fb-earlier");
    RaiseConflict();
    EXPECT_EQ(questions.at(0).type, LinkConfirmType::LinkedToLinked);

    Decide(0, LinkConfirmDecision::Change);
    EXPECT_EQ(restarter->restarts, 1);
    EXPECT_EQ(login->SessionId(), "") << "nothing may be sent for the new user before the game has loaded it";
    // The two logins are the ones made by this test, so the change itself must not have logged in.
    EXPECT_EQ(Logins().size(), 2u);

    LogIn();
    EXPECT_EQ(Testing::JsonText(gameData->AsDic()->Get("user")), R"({"level":30})");
    EXPECT_EQ(Logins().back().userId, OtherUser);
    // The code goes along with the first login after the change, and the login after that reports
    // no change any more.
    EXPECT_EQ(Logins().back().Form("link_change_code"), "267");
    LogIn();
    EXPECT_EQ(Logins().back().Form("link_change"), "0");
}

TEST_F(LinksTest, ConflictsAreAskedOneAtATimeAndAnsweredOnce) {
    server.LinkAccount(OtherUser, "gc", "gc-me");
    gameCenterLink->SetMode(LinkMode::Normal);
    RaiseConflict();
    // Both accounts are in conflict, yet the second question waits until the first has been
    // answered.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].type, LinkConfirmType::LooseToLinked);

    Decide(0, LinkConfirmDecision::Cancel);
    EXPECT_FALSE(facebook->connected);
    EXPECT_EQ(questions.at(1).provider, "gc");
    Decide(1, LinkConfirmDecision::Keep);
    // The first question was answered with Cancel, so this late Change has no effect: no third
    // confirm request and no restart.
    Decide(0, LinkConfirmDecision::Change);

    EXPECT_EQ(server.Requests().To("user/link/confirm").size(), 2u);
    // Game Center is disconnected and set to Manual so that the next login cannot link it again.
    // The link found afterwards therefore comes from the server, where Keep has put it.
    gameCenter->connected = false;
    gameCenterLink->SetMode(LinkMode::Manual);
    LogIn();
    EXPECT_EQ(login->User()->Links, (std::vector<UserMapping>{{"gc-me", "gc"}}));
    EXPECT_EQ(restarter->restarts, 0);
}

// The stored user id is checked before each body, which proves that the one before it left the
// account alone. Empty, textual, broken and negative answers are errors without further effect;
// after 0 the id is gone and the game restarts once.
TEST_F(LinksTest, OnlyAnAnswerOfZeroGivesUpTheAccount) {
    LogIn();
    const std::string own = Stored("TessaroLoginUserId");
    for (const char* body : {"", R"("soon")", "{}", "{broken", "-3", "0"}) {
        EXPECT_EQ(Stored("TessaroLoginUserId"), own) << "before " << body;
        server.Intervene().Answer("user/link/confirm", {200, body});
        login->ConfirmLink("token", LinkConfirmDecision::Change, Collect());
        EXPECT_TRUE(Outcome().HasError()) << body;
        EXPECT_EQ(linkErrors.back().type, ErrorType::LinkConfirmParse);
    }
    EXPECT_EQ(Stored("TessaroLoginUserId"), "absent");
    EXPECT_EQ(restarter->restarts, 1);
}

TEST_F(LinksTest, AnAccountLinkedToThisUserAlreadyIsTakenAsNewlyLinked) {
    std::vector<std::string> events;
    login->NewLinkBeforeFriendsEvent.Add(&owner, [&](const Ref<ILink>& link) { events.push_back(link->Name()); });
    login->NewLinkAfterFriendsEvent.Add(&owner, [&](const Ref<ILink>& link) { events.push_back(link->Name()); });
    // Status 266 is taken as success: both events name the link once each, and neither an error
    // nor a question follows.
    server.Intervene().Answer("user/link", {266, "{}"});
    LogIn();
    SignIn();
    Settle();
    EXPECT_EQ(server.Requests().To("user/link").size(), 1u);
    EXPECT_TRUE(linkErrors.empty());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"fb", "fb"}));
}

TEST_F(LinksTest, ASupportSessionLeavesTheLinksAsTheyAre) {
    server.SetPlayerState(42, R"({"level":9})");
    login->AppEvents = appEvents;
    login->EnvironmentUrls = {server.BaseUrl()};
    // The source has to be set before LogIn, which reads the user to load from it and then runs
    // read-only.
    appEvents->SetSource(
        AppEvents::AppSource(std::string("zarn://load-external-user?userId=42&privilegedToken=") + SupportToken));
    ASSERT_FALSE(LogIn().HasError());
    ASSERT_TRUE(login->IsReadOnly());

    login->LoginLink(facebookLink);
    Settle();
    // The sign-in with the service itself still works; only the server is not told, so the account
    // of user 42 gains no link.
    EXPECT_TRUE(facebook->connected);
    EXPECT_TRUE(server.Requests().To("user/link").empty());
    EXPECT_FALSE(login->User()->HasLink("fb", "fb-me"));
}

TEST_F(LinksTest, LinkCallsAreRetriedAndTheirFailuresTyped) {
    StartGame({.ConnectivityErrors = 1});
    AttachLinks();
    LogIn();
    // One connectivity error is allowed, so the request goes out twice, the first try and one
    // retry. Both meet the prepared 500, and the failure is reported as Link.
    server.Intervene().Fail("user/link", 500, 2);
    SignIn();
    EXPECT_EQ(server.Requests().To("user/link").size(), 2u);
    server.Intervene().Answer("user/link", {264, "{broken"});
    SignIn();
    // An empty access token is reported through errors and not linkErrors, which therefore stays
    // at two entries.
    facebook->user->AccessToken = "";
    login->LoginLink(facebookLink);
    Settle();

    ASSERT_EQ(linkErrors.size(), 2u);
    EXPECT_EQ(linkErrors[0].type, ErrorType::Link);
    EXPECT_EQ(linkErrors[1].type, ErrorType::LinkParse);
    EXPECT_EQ(errors.at(0).type, ErrorType::InvalidProviderToken);
}

// A list of 120 mappings makes three requests in blocks of 50 (50, 50 and 20) and two in blocks of
// 60, while a block size of 0 sends all in one. Users found by an earlier round are asked for
// again.
TEST_F(LinksTest, FriendsAreLookedUpInBlocksUntilOneFails) {
    LogIn();
    std::vector<UserMapping> mappings;
    for (int i = 1; i <= 120; ++i) {
        server.LinkAccount(i, "fb", "f" + std::to_string(i));
        mappings.push_back({"f" + std::to_string(i), "fb"});
    }
    for (const auto [block, requests] : {std::pair{50u, 3u}, {60u, 2u}, {0u, 1u}}) {
        server.Requests().Clear();
        login->UserMappingsBlock = block;
        login->UpdateFriends(mappings, CollectUsers());
        EXPECT_FALSE(Outcome().HasError());
        EXPECT_EQ(server.Requests().All().size(), requests);
        EXPECT_EQ(users.size(), 120u);
    }

    server.EndSessions();
    // Blocks of 10 would make twelve requests, but the first failure ends the look-up, so just one
    // error is reported.
    login->UserMappingsBlock = 10;
    login->UpdateFriends(mappings, CollectUsers());
    EXPECT_EQ(Outcome().Msg, "Session is invalid.");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LinksTest, UsersAreAskedForOnceAndTheirPhotosKeptApart) {
    IO::PathsManager::Init();
    server.LinkAccount(7, "fb", "fb-pal");
    LogIn();
    for (int i = 0; i < 2; ++i) {
        login->GetUsersById({login->UserId(), 7}, 16, CollectUsers());
        EXPECT_FALSE(Outcome().HasError());
    }
    // The second round is answered from the users already known and sends nothing.
    EXPECT_EQ(server.Requests().To("user/link/mapping").size(), 1u);
    ASSERT_EQ(users.size(), 2u);
    // The file name is made of user id and photo size: user 7 at size 16 gives 7_16.png.
    EXPECT_TRUE(users[1]->PhotoPath()->ends_with("TQLoginFacebook/7_16.png"));
    EXPECT_EQ(users[1]->PhotoTexture()->Width(), ScriptedFacebook::PhotoSize);

    using Links = std::vector<UserMapping>;
    // Both users have id 0, so the id cannot tell their files apart. The name taken from the link
    // must not carry its dots into the path either, or the file could land outside the photo
    // folder.
    login->GetUsersPhotos({Make<User>(0, Links{{"a", "fb"}}), Make<User>(0, Links{{"../b", "fb"}})}, 16,
                          CollectUsers());
    EXPECT_FALSE(Outcome().HasError());
    EXPECT_NE(users[0]->PhotoPath(), users[1]->PhotoPath());
    EXPECT_EQ(users[1]->PhotoPath()->find(".."), std::string::npos);
}

TEST_F(LinksTest, AnAppRequestIsSentReadAndDeleted) {
    LogIn();
    const auto gift = Make<AppRequest>("gift");
    // The three recipients take different ways: the user with an id goes under tq, the one with
    // only a Facebook link under fb, and the one with neither is left out.
    gift->Recipients = {login->User(), Make<User>(0, std::vector<UserMapping>{{"fb-pal", "fb"}}), Make<User>()};
    login->SendAppRequest(gift, Collect());
    EXPECT_FALSE(Outcome().HasError());
    EXPECT_EQ(server.Requests().To("requests").at(0).body,
              R"({"type":"gift","to":{"tq":[")" + std::to_string(login->UserId()) + R"("],"fb":["fb-pal"]}})");
    EXPECT_EQ(facebook->sentRequest->To, std::vector<std::string>{"fb-pal"});

    std::vector<Ref<AppRequest>> received;
    const auto read = [&] {
        login->GetReceivedAppRequests({&owner, [&](const auto& requests, const Error&) { received = requests; }});
        Settle();
    };
    // The sender is also a recipient, so the request comes back to the same user.
    read();
    EXPECT_EQ(received.at(0)->Type, "gift");
    // An unknown id among those to delete does not make the call fail.
    login->DeleteAppRequest({"other", received[0]->Data->GetValue("id")->ToString()}, Collect());
    EXPECT_FALSE(Outcome().HasError());
    read();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(LinksTest, WithoutABackendFriendsAndAppRequestsAnswerAtOnceAndSendNothing) {
    login = Make<TessaroLogin>(client, TessaroLogin::LoginConfig{});
    login->UpdateFriends({{"fb-pal", "fb"}}, CollectUsers());
    EXPECT_FALSE(Outcome().HasError());
    EXPECT_TRUE(users.empty());
    login->SendAppRequest(Make<AppRequest>("gift"), Collect());
    EXPECT_EQ(Outcome().Msg, "Not supported");
    login->DeleteAppRequest({"a"}, Collect());
    EXPECT_EQ(Outcome().Msg, "Not supported");
    // Stays empty if the callback is not called, and 99 would stand for an error, so the 0 below
    // means an empty list that was delivered without one.
    std::optional<std::size_t> received;
    login->GetReceivedAppRequests({&owner, [&](const auto& requests, const Error& error) {
                                       received = error.HasError() ? 99 : requests.size();
                                   }});
    Settle();
    EXPECT_EQ(received, 0u);
    EXPECT_TRUE(server.Requests().All().empty());
}

TEST_F(LinksTest, KnownUsersAreFoundByTemporaryIdUntilTheCacheIsCleared) {
    IO::PathsManager::Init();
    server.LinkAccount(7, "fb", "fb-pal");
    LogIn();
    login->User()->TempId = "me";
    login->UpdateFriends({{"fb-pal", "fb"}}, CollectUsers());
    EXPECT_FALSE(Outcome().HasError());
    ASSERT_EQ(login->Friends().size(), 1u);
    login->Friends()[0]->TempId = "pal";

    UserList found;
    // The user's own temporary id finds nothing here, because the user is not among the friends.
    login->GetFriendsByTempId({"me", "pal"}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], login->Friends()[0]);
    found.clear();
    // The cache covers the user's own account too. Results follow the order of the ids asked for,
    // and an unknown id is passed over without leaving a gap.
    login->GetCachedUsersByTempId({"pal", "nobody", "me"}, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Id, 7u);
    // The cache holds its own object for user 7, although the temporary id was set on the friend.
    EXPECT_NE(found[0], login->Friends()[0]);
    EXPECT_EQ(found[1]->Id, login->UserId());
    login->GetUsersPhotosByTempId({"nobody", "pal"}, 16, CollectUsers());
    EXPECT_FALSE(Outcome().HasError());
    ASSERT_EQ(users.size(), 1u);
    EXPECT_TRUE(users[0]->PhotoPath()->ends_with("TQLoginFacebook/7_16.png"));

    // Clearing forgets user 7 but keeps the user who is logged in.
    login->ClearUsersCache();
    found.clear();
    login->GetCachedUsersById({7, login->UserId()}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Id, login->UserId());
}

TEST_F(LinksTest, FriendsComeWithPhotosWhileAFailedLookUpStaysAFailure) {
    IO::PathsManager::Init();
    server.LinkAccount(7, "fb", "fb-pal");
    LogIn();
    login->AutoUpdateFriendsPhotosSize = 16;
    for (const bool fails : {false, true}) {
        if (fails) {
            // In the second round the look-up fails while the friend and the photo are still at
            // hand. They are delivered all the same, but their success must not cover up the
            // error.
            server.Intervene().Fail("user/link/mapping", 500);
        }
        login->UpdateFriends({{"fb-pal", "fb"}, {"fb-stranger", "fb"}}, CollectUsers());
        EXPECT_EQ(Outcome().HasError(), fails);
        ASSERT_EQ(users.size(), 1u);
        EXPECT_TRUE(users[0]->PhotoPath()->ends_with("TQLoginFacebook/7_16.png"));
    }

    server.Intervene().Answer("user/link/mapping", {200, "[{broken"});
    // User 8 has not been loaded yet, so a request has to go out and meets the broken answer. The
    // caller and the error event get the same message.
    login->GetUsersById({8}, CollectUsers());
    const Error error = Outcome();
    EXPECT_TRUE(error.HasError());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().type, ErrorType::UsersParse);
    EXPECT_EQ(errors.back().error.Msg, error.Msg);
}

TEST_F(LinksTest, EachKindDescribesItsAccountAndFollowsItsService) {
    gameCenter->user->Verification = GameCenterUserVerification{"", {1}, {2}, 3};
    // With an empty verification address the time stays empty as well, although it is set to 3.
    EXPECT_EQ(gameCenterLink->GetLinkData()->GetValue("gc_verification_time")->ToString(), "");
    gameCenter->user->Verification->Url = "key";
    // Signature and salt are sent as Base64, so the single bytes 1 and 2 become AQ== and Ag==.
    EXPECT_EQ(Testing::JsonText(gameCenterLink->GetLinkData()),
              R"({"gc_external_id":"gc-me","alias":"Me","ageGroup":"adult","gc_verification_url":"key",)"
              R"("gc_verification_signature":"AQ==","gc_verification_salt":"Ag==","gc_verification_time":"3"})");

    facebook->connected = facebook->connecting = true;
    facebook->StateChangeEvent.Raise();
    EXPECT_EQ(facebookLink->State(), LinkState::Disconnected);

    const auto google = Make<ScriptedGoogle>();
    const auto googleLink = Make<GooglePlayLink>(google);
    login->AddLink(googleLink);
    LogIn();
    // The Google link is the only one that LogIn signs in, since the others are in Normal and
    // Manual mode, so the first link request is its own.
    EXPECT_EQ(server.Requests().To("user/link").at(0).status, 200);
    EXPECT_EQ(login->User()->GetName("gp"), "Me");
    googleLink->Dispose();
    // A disposed link no longer listens to its service, so it keeps the state Connected through
    // this logout.
    google->Logout({});
    EXPECT_EQ(googleLink->State(), LinkState::Connected);
}

TEST_F(LinksTest, ALinksModeDecidesWhichStepsTakeItAndAServiceChangeReachesOnlyListeners) {
    using Filter = LinkInfo::Filter;
    const struct {
        LinkMode mode;
        std::vector<Filter> matching;
    } modes[] = {{LinkMode::Auto, {Filter::Auto, Filter::All}},
                 {LinkMode::Normal, {Filter::Normal, Filter::All}},
                 {LinkMode::Manual, {Filter::All}}};
    // Made once, before the modes change, so the filter has to look at the link's current mode
    // each time.
    const LinkInfo info(facebookLink);
    for (const auto& [mode, matching] : modes) {
        facebookLink->SetMode(mode);
        // None matches no mode at all, and All matches each of the three, even Manual.
        for (const Filter filter : {Filter::Auto, Filter::Normal, Filter::All, Filter::None}) {
            EXPECT_EQ(info.MatchesFilter(filter), std::ranges::find(matching, filter) != matching.end())
                << static_cast<int>(mode) << " " << static_cast<int>(filter);
        }
    }

    // Without a listener a Facebook link keeps the state it was made with; Google Play follows its service anyway.
    const auto quiet = Make<ScriptedFacebook>();
    const auto quietLink = Make<FacebookLink>(quiet, LinkMode::Normal);
    const auto google = Make<ScriptedGoogle>();
    const auto googleLink = Make<GooglePlayLink>(google);
    std::vector<LinkState> heard;
    googleLink->AddStateChangeDelegate({&owner, [&heard](LinkState state) { heard.push_back(state); }});
    // With connected and connecting both set, connected wins: the Google link goes straight to
    // Connected and its listener hears one change.
    quiet->connected = google->connected = google->connecting = true;
    quiet->StateChangeEvent.Raise();
    google->StateChangeEvent.Raise();
    EXPECT_EQ(quietLink->State(), LinkState::Disconnected);
    EXPECT_EQ(googleLink->State(), LinkState::Connected);
    EXPECT_EQ(heard, std::vector<LinkState>{LinkState::Connected});
    quietLink->Dispose();
    googleLink->Dispose();
}

TEST_F(LinksTest, LinkDataGivesTheIdsHeldUnderTheLinksName) {
    // What is found is added after what the list already holds.
    const struct {
        const char* json;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({"gc":["a","b"]})", {"kept", "a", "b"}}, {R"({"gc":{"gc":"nested"}})", {"kept", "nested"}},
        {R"({"gc":"solo"})", {"kept", "solo"}},      {R"({"fb":"other"})", {"kept"}},
        {R"(["top",7])", {"kept", "top", "7"}},      {R"(42)", {"kept", "42"}},
    };
    // Ids may come as a list, a single text or an object that is searched again under the same
    // name. Data without any names is taken whole, with numbers turned into text, while ids under
    // another link's name are passed over.
    for (const auto& [json, expected] : cases) {
        std::vector<std::string> ids{"kept"};
        gameCenterLink->GetUserIdsFromLinkData(Testing::JsonValue(json), ids);
        EXPECT_EQ(ids, expected) << json;
    }

    // Google Play reads its own name gp and leaves the Game Center ids alone.
    std::vector<std::string> google;
    Make<GooglePlayLink>(Make<ScriptedGoogle>())
        ->GetUserIdsFromLinkData(Testing::Json(R"({"gp":["g1"],"gc":["c"]})"), google);
    EXPECT_EQ(google, std::vector<std::string>{"g1"});
}

} // namespace
} // namespace Tessaro::Login
