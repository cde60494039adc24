/*
 * Exercises the Facebook, Google Play Games and Game Center services, their login links and their
 * installers against imitated device libraries and a local server. The fixture points those
 * libraries at the server, and tests answer the dialogs that a sign-in or a share puts up. Results
 * come back through delegates that append to a list of notes, which the tests wait on and compare
 * in order. Play Games answers also need the update scheduler to be stepped, which the waiting
 * helper does on each check. Further tests cover the request, post and user records, and the empty
 * Facebook service, without that fixture.
 */
#include "../backend/login/login_fixture.h"
#include "../lockstep/match/recording_event_tracker.h"

#include "engine/render/texture/texture.h"
#include "framework/backend/login/links/kinds/facebook_link.h"
#include "framework/backend/login/links/kinds/google_play_link.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/initializable_manager.h"
#include "framework/core/scheduling/update_scheduler.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/social/facebook/base_facebook.h"
#include "framework/social/facebook/facebook_app_request.h"
#include "framework/social/facebook/facebook_graph_query.h"
#include "framework/social/facebook/facebook_wall_post.h"
#include "framework/social/facebook/velder_facebook.h"
#include "framework/social/gamecenter/i_game_center.h"
#include "framework/social/google/google_records.h"
#include "framework/social/google/velder_google.h"
#include "framework/social/services/installers/social_service_installers.h"
#include "host/dialog/dialogs.h"
#include "host/social/facebook.h"
#include "host/social/play_games.h"
#include "host/social/social_web.h"

#include <atomic>
#include <memory>
#include <thread>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Social;
using Base::Error;
namespace Dialogs = Host::Dialogs;

namespace {

/// The social networks' libraries on this device, answering from the local server's social services.
class SocialNetworksTest : public Login::LoginFixture {
protected:
    SocialNetworksTest() {
        // The device libraries keep their state outside the fixture, so logins, armed failures and
        // achievements of an earlier test have to be wiped before this one starts.
        Host::Facebook::Reset();
        Host::PlayGames::Reset();
        Host::SocialWeb::SetOrigin(server.Origin());
    }
    ~SocialNetworksTest() override { Host::SocialWeb::SetOrigin({}); }

    /// Runs frames, and the games service's step, until the condition holds.
    [[nodiscard]] bool Await(const std::function<bool()>& condition) {
        // The scheduler is stepped before each look at the condition. A Play Games sign-in
        // finishes only in such a step, so plain RunFrames would not complete it.
        return RunUntilReally([&] {
            scheduler->Update(Step, Step);
            return condition();
        });
    }

    [[nodiscard]] bool AwaitDialog(const std::string& title) {
        // With no dialog open Top gives null, so it is tested before the title is read.
        return Await([&] { return Dialogs::Top() && Dialogs::Top()->Title == title; });
    }

    // Success appends just the given text; failure appends the text, the error's code and its
    // message. A refused silent login thus reads "silent 100 Login needs ui.".
    Base::ErrorDelegate Note(std::string what) {
        return {&owner, [this, what](const Error& error) {
                    notes.push_back(what +
                                    (error.HasError() ? " " + std::to_string(error.Code) + " " + error.Msg : ""));
                }};
    }

    /// Logs in to the backend, then signs in to the linked services.
    void LinkAccounts() {
        LogIn();
        login->LoginLinks(Collect());
    }

    // Stepped only by Await. A Google service takes part once a test hands it over with
    // SetScheduler.
    Ref<Utils::UpdateScheduler> scheduler = Make<Utils::UpdateScheduler>();
    Ref<VelderFacebook> facebook = Make<VelderFacebook>(appEvents);
    // Filled in the order in which callbacks run, so comparing the whole list also checks that
    // order and that nothing was reported twice.
    std::vector<std::string> notes;
};

TEST_F(SocialNetworksTest, AFacebookSignInLinksTheAccountAndBringsFriendsAlong) {
    // Account 7 belongs to a Facebook friend of the player who signs in. The backend can name it
    // as a friend only after it has been told the friend's Facebook id.
    server.LinkAccount(7, "fb", "5550001");
    login->AddLink(Make<Login::FacebookLink>(facebook, Login::LinkMode::Normal, true));
    LinkAccounts();
    ASSERT_TRUE(AwaitDialog("Facebook"));
    // Answer 0 accepts the dialog; answer 1, used in other tests, cancels it.
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !outcomes.empty(); }));
    Settle();

    const Ref<FacebookUser> me = facebook->User();
    ASSERT_TRUE(me);
    EXPECT_TRUE(facebook->IsConnected());
    EXPECT_TRUE(me->AccessToken.starts_with("local-facebook:"));
    EXPECT_FALSE(me->PhotoUrl.empty());
    // One friend already plays and two can only be invited. The filter in the next check keeps
    // those with UsesApp set, which leaves 5550001.
    EXPECT_EQ(facebook->GetFriendsIds(), "5550001,invitable-ada,invitable-bram");
    EXPECT_EQ(facebook->GetFriendsIds({&owner, [](const Ref<FacebookUser>& pal) { return pal->UsesApp; }}), "5550001");
    EXPECT_TRUE(facebook->InitializedFriends);
    EXPECT_TRUE(facebook->HasPermissions({"public_profile"}));
    EXPECT_EQ(server.Requests().To("user/link").size(), 1u);
    EXPECT_TRUE(login->User()->HasLink("fb", me->UserId));
    ASSERT_EQ(login->Friends().size(), 1u);
    EXPECT_EQ(login->Friends()[0]->Id, 7u);

    // Asking again adds only friends that are not known yet.
    facebook->RefreshFriends(Note("refreshed"));
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    EXPECT_EQ(notes, std::vector<std::string>{"refreshed"});
    EXPECT_EQ(facebook->GetFriendsIds(), "5550001,invitable-ada,invitable-bram");
}

TEST_F(SocialNetworksTest, ALoginThatMayNotAskFailsAtOnceUntilTheNextRunFindsTheToken) {
    // The second argument says whether the login may show its dialog. Without a stored login and
    // without the dialog it can only fail.
    facebook->Login(Note("silent"), false);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    EXPECT_EQ(notes, std::vector<std::string>{"silent 100 Login needs ui."});
    EXPECT_FALSE(facebook->IsConnecting());

    // Counting starts after the silent failure, so the single change belongs to the login that
    // succeeds.
    int changes = 0;
    facebook->StateChangeEvent.Add(&owner, [&changes] { ++changes; });
    facebook->Login(Note("asked"));
    ASSERT_TRUE(AwaitDialog("Facebook"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return notes.size() == 2; }));
    EXPECT_EQ(changes, 1);

    // The library keeps the login: the next run needs no dialog.
    const auto nextRun = Make<VelderFacebook>(appEvents);
    // The same silent call that failed at the start of this test succeeds here, although the
    // service object is new and has never logged in itself.
    nextRun->Login(Note("restarted"), false);
    ASSERT_TRUE(Await([&] { return notes.size() == 3; }));
    EXPECT_EQ(notes.back(), "restarted");
    EXPECT_EQ(nextRun->User()->UserId, facebook->User()->UserId);
}

TEST_F(SocialNetworksTest, ACancelledLoginIsNotRetriedAndLeavesTheGameAsItWas) {
    const auto link = Make<Login::FacebookLink>(facebook, Login::LinkMode::Normal, true);
    login->AddLink(link);
    LinkAccounts();
    ASSERT_TRUE(AwaitDialog("Facebook"));
    Dialogs::Answer(1);
    ASSERT_TRUE(Await([&] { return !outcomes.empty(); }));
    // Two more frames give a retry the chance to put its dialog up again; none may appear after a
    // cancel.
    RunFrames(2);
    EXPECT_EQ(Dialogs::Top(), nullptr);
    EXPECT_FALSE(facebook->IsConnected());
    // A cancelled Facebook login still ends the round of links with an outcome, but nothing is
    // sent to the backend to be linked.
    EXPECT_TRUE(server.Requests().To("user/link").empty());
    EXPECT_FALSE(login->User()->HasLink("fb"));
}

TEST_F(SocialNetworksTest, AFailedLoginIsRetriedWithTheDialogThreeTimesInTheServicesLife) {
    // The armed failure ends the first attempt without an answered dialog. The dialog awaited
    // below belongs to the retry, whose success is all that the caller hears of.
    Host::Facebook::FailLogins("The network is down.");
    facebook->Login(Note("retried"));
    ASSERT_TRUE(AwaitDialog("Facebook"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    EXPECT_EQ(notes, std::vector<std::string>{"retried"});
    facebook->Logout(Note("out"));

    // One retry was spent: the next login is retried twice more, and its third failure is reported.
    Host::Facebook::FailLogins("The network is down.", 3);
    facebook->Login(Note("failed"));
    // The third note, after "retried" and "out".
    ASSERT_TRUE(Await([&] { return notes.size() == 3; }));
    EXPECT_EQ(notes.back(), "failed 0 The network is down.");
    EXPECT_FALSE(facebook->IsConnecting());
}

TEST_F(SocialNetworksTest, GraphQueriesWallPostsPhotosAndRequestsComeBackCompleted) {
    facebook->Login(Note("login"));
    ASSERT_TRUE(AwaitDialog("Facebook"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));

    const auto post = Make<FacebookWallPost>("Zarn", "A new dragon hatched");
    post->To = "me";
    post->AddAction("Play", "https://zarn.example/play");
    // A starting value that no answer gives, so that an answer with an empty id would still end
    // the wait.
    std::string postId = "unset";
    facebook->PostOnWall(post, {&owner, [&](const Ref<FacebookWallPost>& done, const Error& error) {
                                    EXPECT_FALSE(error.HasError()) << error.Msg;
                                    postId = done->PostId;
                                }});
    ASSERT_TRUE(Await([&] { return postId != "unset"; }));
    EXPECT_TRUE(postId.starts_with(facebook->User()->UserId + "_"));

    std::vector<std::string> photos;
    // Records a photo by its width, or the error's message when there is none. Both requests must
    // give 100, so it does not matter which is answered first.
    const FacebookPhotoDelegate keep{&owner, [&](const Ref<Texture>& photo, const Error& error) {
                                         photos.push_back(photo ? std::to_string(int(photo->Size().x)) : error.Msg);
                                     }};
    facebook->LoadPhoto(facebook->User()->UserId, keep);
    facebook->LoadPhoto("somebody-else", keep);
    ASSERT_TRUE(Await([&] { return photos.size() == 2; }));
    EXPECT_EQ(photos, (std::vector<std::string>{"100", "100"}));

    std::vector<std::string> answers;
    // Each answer becomes the request id, the error code and the recipients, parted by spaces. The
    // accepted invitation gives "1 0 5550001". The cancelled one gives " 101 ": its id is present
    // but empty, otherwise "none" would stand there, and it has no recipients.
    const FacebookAppRequestDelegate collect{&owner, [&](const Ref<FacebookAppRequest>& sent, const Error& error) {
                                                 answers.push_back(sent->RequestId.value_or("none") + " " +
                                                                   std::to_string(error.Code) + " " +
                                                                   sent->GetTo().value_or(""));
                                             }};
    const auto invitation = Make<FacebookAppRequest>("Come and play");
    invitation->SetTo("5550001");
    facebook->SendAppRequest(invitation, collect);
    ASSERT_TRUE(AwaitDialog("Facebook"));
    Dialogs::Answer(0);
    facebook->SendAppRequest(Make<FacebookAppRequest>("Again?"), collect);
    ASSERT_TRUE(AwaitDialog("Facebook"));
    Dialogs::Answer(1);
    ASSERT_TRUE(Await([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"1 0 5550001", " 101 "}));

    const auto shared = Make<FacebookWallPost>("Zarn", "");
    shared->Description = "Come and breed dragons";
    std::string sharedId = "unset";
    // Sharing through the dialog uses a title of its own, so the wait cannot be met by a login or
    // request dialog.
    facebook->PostOnWallWithDialog(
        shared, {&owner, [&](const Ref<FacebookWallPost>& done, const Error&) { sharedId = done->PostId; }});
    ASSERT_TRUE(AwaitDialog("Share on Facebook"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return sharedId != "unset"; }));
    EXPECT_TRUE(sharedId.starts_with(facebook->User()->UserId + "_"));

    const auto query = Make<FacebookGraphQuery>("nobody/unknown", FacebookGraphQuery::MethodType::GET);
    std::string failure;
    // The added full stop makes the text non-empty even for an answer without a message. The wait
    // then ends in either case, and a bare "." shows that no error came.
    facebook->QueryGraph(query, {&owner, [&](const auto&, const Error& error) { failure = error.Msg + "."; }});
    ASSERT_TRUE(Await([&] { return !failure.empty(); }));
    EXPECT_NE(failure, ".");
    EXPECT_FALSE(query->HasResponse());
}

TEST_F(SocialNetworksTest, LoggingOutForgetsTheFriendsButNotThePermissions) {
    facebook->Login(Note("login"));
    ASSERT_TRUE(AwaitDialog("Facebook"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    facebook->Logout(Note("logout"));
    // Checked with no frames in between: logging out takes effect within the call.
    EXPECT_FALSE(facebook->IsConnected());
    EXPECT_TRUE(facebook->Friends().empty());
    EXPECT_FALSE(facebook->InitializedFriends);
    // The user object remains after a logout, with its id emptied, so it can still be read without
    // a null check.
    EXPECT_TRUE(facebook->User()->UserId.empty());
    EXPECT_TRUE(facebook->HasPermissions({"public_profile"}));
    // Refused inside the call because nobody is logged in, even though the permission itself is
    // still held.
    facebook->AskForPermission("public_profile",
                               {&owner, [&](const auto&, const Error& error) { notes.push_back(error.Msg); }});
    EXPECT_EQ(notes.back(), "Facebook is not logged in");
    // The app id is locked by now and stays so after the logout, while the API version can still
    // be changed.
    EXPECT_THROW(facebook->SetAppId("other"), InvalidOperationException);
    facebook->SetApiVersion("v9.0");
    EXPECT_EQ(facebook->ApiVersion(), "v9.0");
}

TEST_F(SocialNetworksTest, APlayGamesSignInEndsOnTheMainThreadAndLinksTheAccount) {
    // Account 8 is a Play Games friend of the player who signs in, and comes back from the backend
    // as a friend once the link is made.
    server.LinkAccount(8, "gp", "g2000000001");
    const auto google = Make<VelderGoogle>();
    google->SetScheduler(scheduler);
    std::vector<std::string> tracked;
    // Keeps one value out of the nested user data, so the expected entry shows both the event's
    // name and the shape of its data.
    google->TrackEvent = {&owner, [&](const std::string& name, const Ref<Attributes::AttrDic>& data, auto) {
                              tracked.push_back(name + " " +
                                                data->Get("user")->AsDic()->GetValue("spend_probability")->ToString());
                          }};
    const auto link = Make<Login::GooglePlayLink>(google, Login::LinkMode::Normal, false);
    login->AddLink(link);
    LinkAccounts();
    ASSERT_TRUE(AwaitDialog("Play Games"));
    // A second sign-in while the first runs waits for the same outcome, on this thread.
    std::thread::id answeredOn;
    // Joins the sign-in already under way: one answered dialog serves both callers. The thread is
    // noted inside the callback and compared with the test's own thread below.
    google->Login({&owner, [&](const Error& error) {
                       answeredOn = std::this_thread::get_id();
                       notes.push_back("second" + error.Msg);
                   }});
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !outcomes.empty(); }));
    Settle();
    link->Dispose();

    EXPECT_EQ(notes, std::vector<std::string>{"second"});
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(google->IsConnected());
    EXPECT_FALSE(google->HasCancelledLogin());
    EXPECT_EQ(tracked, std::vector<std::string>{"user.google_player_stats -1"});
    EXPECT_TRUE(login->User()->HasLink("gp", google->User()->UserId));
    ASSERT_EQ(login->Friends().size(), 1u);
    EXPECT_EQ(login->Friends()[0]->Id, 8u);
    ASSERT_TRUE(google->Achievements());
    EXPECT_EQ(google->Achievements()->size(), 2u);
    // The photo is returned directly and not through a delegate. One of the three ids has a
    // picture, 96 wide; for the other two the result is null.
    const Ref<Texture> photo = google->GetUserPhoto("g2000000001");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Size().x, 96);
    EXPECT_FALSE(google->GetUserPhoto("g2000000002"));
    EXPECT_FALSE(google->GetUserPhoto("nobody"));
}

TEST_F(SocialNetworksTest, ACancelledPlayGamesSignInIsRememberedAndEndsOnTheNextStep) {
    const auto google = Make<VelderGoogle>();
    google->SetScheduler(scheduler);
    int changes = 0;
    google->StateChangeEvent.Add(&owner, [&changes] { ++changes; });
    google->Login(Note("login"));
    ASSERT_TRUE(AwaitDialog("Play Games"));
    Dialogs::Answer(1);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    EXPECT_EQ(notes, std::vector<std::string>{"login 0 Cannot connect to Google Play Games"});
    // A sign-in that fails raises the state change as well, once.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(google->HasCancelledLogin());
    EXPECT_FALSE(google->IsConnected());

    // Without its step nothing ends.
    const auto unscheduled = Make<VelderGoogle>();
    // This service was never given a scheduler. Its login neither succeeds nor fails however many
    // frames pass, so the list keeps its single note.
    unscheduled->Login(Note("never"), true);
    RunFrames(10);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(SocialNetworksTest, ScreensAndCountersWaitForASignInAndASignedInServiceAnswersAtOnce) {
    // With this status the sign-in still succeeds, but the player's statistics are not tracked.
    Host::PlayGames::SetStatsStatus(3);
    const auto google = Make<VelderGoogle>();
    google->SetScheduler(scheduler);
    std::vector<std::string> tracked;
    google->TrackEvent = {&owner, [&](const std::string& name, const auto&, auto) { tracked.push_back(name); }};
    int changes = 0;
    google->StateChangeEvent.Add(&owner, [&changes] { ++changes; });
    // Before a sign-in these calls do nothing and are not saved up: the screens and events counted
    // further down include none of them.
    google->ShowAchievementsUI();
    google->ShowLeaderboardsUI("best_level");
    google->IncrementEvent("levels_played");
    EXPECT_EQ(Host::PlayGames::Current().ScreensShown, 0) << "no client yet";

    google->Login(Note("login"));
    ASSERT_TRUE(AwaitDialog("Play Games"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(tracked.empty()) << "statistics that the service could not work out are not reported";

    // Answered within the call, which is why no wait stands between it and the check.
    google->Login(Note("again"));
    EXPECT_EQ(notes, (std::vector<std::string>{"login", "again"}));
    EXPECT_EQ(changes, 1) << "signed in already: no sign-in and no change";

    // An empty leaderboard id shows nothing, so these three calls open two screens. An empty event
    // name is dropped in the same way, which leaves a single entry for levels_played with 3.
    google->ShowLeaderboardsUI("");
    google->ShowLeaderboardsUI("best_level");
    google->ShowAchievementsUI();
    google->IncrementEvent("");
    google->IncrementEvent("levels_played", 3);
    EXPECT_EQ(Host::PlayGames::Current().ScreensShown, 2);
    EXPECT_EQ(Host::PlayGames::Current().Events,
              (std::vector<std::pair<std::string, std::uint32_t>>{{"levels_played", 3}}));

    google->Logout(Note("logout"));
    // Logging out is the second change, after the sign-in. Unlike the Facebook service, this one
    // has no user object afterwards.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(google->User());
    EXPECT_FALSE(google->AccessToken().empty()) << "the last code stays";
    google->ShowAchievementsUI();
    EXPECT_EQ(Host::PlayGames::Current().ScreensShown, 2);
}

TEST_F(SocialNetworksTest, AchievementsAdvanceOnlyForwardAndResetThroughTheService) {
    const auto google = Make<VelderGoogle>();
    google->SetScheduler(scheduler);
    google->Login(Note("login"));
    ASSERT_TRUE(AwaitDialog("Play Games"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));

    const GoogleAchievementDelegate report{&owner, [&](const Ref<GoogleAchievement>& achi, const Error& error) {
                                               notes.push_back(achi->Id + (error.HasError() ? " " + error.Msg : ""));
                                           }};
    // Six updates give three notes. Steps 3 and then 5 are reported, while a second 5 is no
    // progress and stays silent. The unknown id is silent as well. Step 1 unlocks first_win, and
    // the update to 2 finds it unlocked already. The delegate is therefore not called for an
    // update that changes nothing.
    google->UpdateAchievement(Make<GoogleAchievement>("ten_levels", 3), report);
    google->UpdateAchievement(Make<GoogleAchievement>("ten_levels", 5), report);
    google->UpdateAchievement(Make<GoogleAchievement>("ten_levels", 5), report);
    google->UpdateAchievement(Make<GoogleAchievement>("unknown", 5), report);
    google->UpdateAchievement(Make<GoogleAchievement>("first_win", 1), report);
    google->UpdateAchievement(Make<GoogleAchievement>("first_win", 2), report);
    EXPECT_EQ(notes, (std::vector<std::string>{"login", "ten_levels", "ten_levels", "first_win"}));
    EXPECT_EQ(Host::PlayGames::GetAchievement("ten_levels")->CurrentSteps, 5);
    EXPECT_TRUE(Host::PlayGames::GetAchievement("first_win")->Unlocked);

    // A reset needs an answer from the service, so it is awaited, whereas the updates above were
    // reported within their calls. It adds the fifth note.
    google->ResetAchievement(Make<GoogleAchievement>("first_win", 0), report);
    ASSERT_TRUE(Await([&] { return notes.size() == 5; }));
    EXPECT_EQ(notes.back(), "first_win");

    const auto board = Make<GoogleLeaderboard>("best_level", 30);
    google->UpdateLeaderboard(board, {});
    Ref<GoogleLeaderboard> loaded;
    // Asks for two scores and is answered within the call. The 30 just posted comes first, under
    // the signed-in player's name.
    google->LoadLeaderboard(Make<GoogleLeaderboard>("best_level", false, false, GoogleLeaderboard::TimeScope::Week), 2,
                            {&owner, [&](const Ref<GoogleLeaderboard>& answer, const Error&) { loaded = answer; }});
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Scores.size(), 2u);
    EXPECT_EQ(loaded->Scores[0].Score, 30);
    EXPECT_EQ(loaded->Scores[0].Name, google->User()->Name);
    EXPECT_EQ(loaded->Scores[1].Name, "Orla Pike");

    google->Logout(Note("logout"));
    // After a logout an update is no longer silent: the delegate gets the achievement together
    // with an error.
    google->UpdateAchievement(Make<GoogleAchievement>("ten_levels", 9), report);
    EXPECT_EQ(notes.back(), "ten_levels Google is not logged in");
}

/// Counts its live copies, and notes whether one was made or destroyed on a thread other than its home.
class ThreadWitness {
public:
    // Shared by all copies of a witness and by the test, so it can be read after the last copy has
    // gone. The members are atomic because a stray copy would write to them from another thread.
    struct Record {
        std::atomic<int> alive = 0;
        std::atomic<bool> strayed = false;
    };

    explicit ThreadWitness(std::shared_ptr<Record> record) : _record(std::move(record)) { ++_record->alive; }
    // Takes over the home of the original and not the current thread, or a copy made elsewhere
    // would look at home. Declaring this constructor also means there is no move constructor, so
    // moving a lambda that holds a witness copies it, and that copy is checked and counted too.
    ThreadWitness(const ThreadWitness& other) : _record(other._record), _home(other._home) {
        Check();
        ++_record->alive;
    }
    ThreadWitness& operator=(const ThreadWitness&) = delete;
    ~ThreadWitness() {
        // Destruction is checked like copying, since letting go of a handle changes its count as
        // well.
        Check();
        --_record->alive;
    }

private:
    void Check() const {
        // The flag is only ever set, so a single stray copy or release is still visible at the
        // end.
        if (std::this_thread::get_id() != _home) {
            _record->strayed = true;
        }
    }

    std::shared_ptr<Record> _record;
    // Applies to a witness made from a record; the copy constructor overrides it.
    std::thread::id _home = std::this_thread::get_id();
};

// Handles count their holders without locks, so what an answer holds is copied and let go only on the main thread.
TEST_F(SocialNetworksTest, AServiceAnswerIsCopiedAndReleasedOnlyOnTheMainThread) {
    const auto record = std::make_shared<ThreadWitness::Record>();
    bool answered = false;
    // The callback owns a witness, so whatever is done with the callback while the request runs is
    // done with the witness too.
    Host::SocialWeb::Send(
        "GET", "/games/v1/players/me", {{"access_token", "none"}},
        [witness = ThreadWitness(record), &answered](const Host::SocialWeb::Answer&) { answered = true; });
    // Being answered is not enough. The count reaches zero only when the last copy of the callback
    // is gone, and until then a release on another thread could still happen.
    ASSERT_TRUE(Await([&] { return answered && record->alive == 0; }));
    EXPECT_FALSE(record->strayed);
}

TEST_F(SocialNetworksTest, TheInstallersBindTheServicesAndOfferTheirLinks) {
    const auto container = Make<Dependency::DependencyContainer>();
    // The coroutine runner and the scheduler are bound by the test, because the services resolved
    // below are built on them.
    container->Bind<Utils::ICoroutineRunner>().ToInstance(appEvents);
    container->Bind<Utils::IUpdateScheduler>().ToInstance(scheduler);
    container->Install(Make<FacebookInstaller>());
    container->Install(Make<GoogleInstaller>());
    container->Install(Make<GameCenterInstaller>());
    const std::vector<Ref<Login::ILink>> links = container->ResolveList<Login::ILink>();
    // Three installers give two links: Game Center offers none, and the Facebook link comes first
    // as its installer ran first.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->Name(), "fb");
    EXPECT_TRUE(container->Resolve<IFacebook>().As<VelderFacebook>());
    ASSERT_TRUE(container->Resolve<IGoogle>().As<VelderGoogle>());
    EXPECT_EQ(container->Resolve<IGameCenter>()->User()->UserId, "test");

    // The Facebook link may not show the dialog, and not being logged in is no failure for it.
    links[0]->Login(Note("fb"));
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    EXPECT_EQ(notes, std::vector<std::string>{"fb"});
    EXPECT_EQ(Dialogs::Top(), nullptr);

    const auto empty = Make<Dependency::DependencyContainer>();
    const auto emptyGoogle = Make<GoogleInstaller>();
    // Two separate settings: UseEmpty picks the stand-alone empty service, and LoginLink decides
    // whether a link is offered.
    emptyGoogle->Settings.UseEmpty = true;
    emptyGoogle->Settings.LoginLink = false;
    empty->Install(emptyGoogle);
    EXPECT_TRUE(empty->ResolveList<Login::ILink>().empty());
    const Ref<IGoogle> google = empty->Resolve<IGoogle>();
    // The empty service answers within the call with an error, yet counts as connected, and it has
    // no achievements list.
    google->Login(Note("empty"));
    EXPECT_EQ(notes.back(), "empty 0 Empty Google implementation");
    EXPECT_TRUE(google->IsConnected());
    EXPECT_FALSE(google->Achievements());
}

TEST_F(SocialNetworksTest, TheGamesInstallerHandsTheServiceToTheTrackerAndItsLinkSignsInWithTheDialog) {
    const auto container = Make<Dependency::DependencyContainer>();
    container->Bind<Utils::IUpdateScheduler>().ToInstance(scheduler);
    const auto tracker = Make<Testing::RecordingEventTracker>();
    container->Bind<ServerEvents::IEventTracker>().ToInstance(tracker);
    container->Install(Make<GoogleInstaller>());
    // Installing only makes the bindings. This step connects the service's TrackEvent to the bound
    // tracker, so it has to come before the event is raised.
    Dependency::InitializableManager(container).Initialize();
    const Ref<VelderGoogle> google = container->Resolve<IGoogle>().As<VelderGoogle>();
    ASSERT_TRUE(google);
    google->TrackEvent("user.google_player_stats", Make<Attributes::AttrDic>(), {});
    EXPECT_EQ(tracker->Names(), std::vector<std::string>{"user.google_player_stats"});

    // The Play Games link may show its dialog, unlike the Facebook link that its installer offers.
    container->Resolve<Login::ILink>()->Login(Note("gp"));
    ASSERT_TRUE(AwaitDialog("Play Games"));
    Dialogs::Answer(0);
    ASSERT_TRUE(Await([&] { return !notes.empty(); }));
    EXPECT_EQ(notes, std::vector<std::string>{"gp"});

    // The empty service is never handed to the tracker, and its link is offered all the same.
    const auto empty = Make<Dependency::DependencyContainer>();
    const auto emptyGoogle = Make<GoogleInstaller>();
    emptyGoogle->Settings.UseEmpty = true;
    empty->Install(emptyGoogle);
    // The connection to the tracker is made by an initializable, so having none means that the
    // empty service is left alone.
    EXPECT_TRUE(empty->ResolveList<Dependency::IInitializable>().empty());
    ASSERT_EQ(empty->ResolveList<Login::ILink>().size(), 1u);
    EXPECT_EQ(empty->Resolve<Login::ILink>()->Name(), "gp");
}

TEST_F(SocialNetworksTest, AGamesServiceDisposedWithItsContainerIsLetGoWithItsScheduler) {
    // A scheduler of its own and not the fixture's, which would live on until the end of the test
    // and could not be let go here.
    auto ownScheduler = Make<Utils::UpdateScheduler>();
    auto container = Make<Dependency::DependencyContainer>();
    container->Bind<Utils::IUpdateScheduler>().ToInstance(ownScheduler);
    container->Install(Make<GoogleInstaller>());
    // A weak handle, so the test itself does not keep the service alive; at this point the
    // container does.
    const Weak<VelderGoogle> google = container->Resolve<IGoogle>().As<VelderGoogle>();
    ASSERT_TRUE(google);
    ownScheduler->Update(Step, Step);

    // The game ends between two frames: the scheduler never runs the pass that would drop the service.
    container->Dispose();
    container = nullptr;
    ownScheduler = nullptr;
    EXPECT_FALSE(google);
}

/// The dialog's answers as the network writes them, and the recipients they add.
struct AnswerCase {
    const char* json;
    // An empty string stands for an id that is present but empty.
    const char* requestId;
    bool cancelled;
    // The whole recipient string after reading, starting with the "0" that the test sets
    // beforehand.
    const char* to;
};

TEST(FacebookRecordsTest, TheRequestDialogsAnswerIsReadEveryWayItComes) {
    // The rows cover a numeric id read as text, a cancel given by error code 4201 or by a flag,
    // and recipients in several forms. From "1,2,,3" the empty piece is dropped, giving "0,1,2,3".
    // In the fifth row "4" comes twice and "0" is there already, which leaves "0,4". In the last
    // row the indexed entries hold a list and an object, not plain values, so nothing is added.
    const AnswerCase cases[] = {
        {R"({"request": 123, "to": ["1", "2"]})", "123", false, "0,1,2"},
        {R"({"error_code": 4201})", "", true, "0"},
        {R"({"cancelled": true, "request": "9"})", "9", true, "0"},
        {R"({"to": "1,2,,3"})", "", false, "0,1,2,3"},
        {R"({"to[0]": "4", "to[1]": "0", "to": ["4"]})", "", false, "0,4"},
        {R"({"to[0]": ["5", "6"], "to[1]": {"id": "7"}})", "", false, "0"},
    };
    for (const AnswerCase& answer : cases) {
        const auto request = Make<FacebookAppRequest>();
        // Reading the answer adds to the recipients and does not replace them, so this one has to
        // survive each row.
        request->SetTo("0");
        request->SetResultUrl(answer.json);
        EXPECT_EQ(request->RequestId, answer.requestId) << answer.json;
        EXPECT_EQ(request->RequestCancelled, answer.cancelled) << answer.json;
        EXPECT_EQ(request->GetTo(), answer.to) << answer.json;
    }
}

TEST(FacebookRecordsTest, RecipientsKeepTheirEmptyPiecesOnlyWhenSetWhole) {
    FacebookAppRequest request;
    EXPECT_EQ(request.GetTo(), std::nullopt);
    // Setting keeps the empty piece, so "1,,2" counts as three recipients.
    request.SetTo("1,,2");
    EXPECT_EQ(request.To.size(), 3u);
    // Clears the list. Adding "1,,2" then skips the empty piece and gives two recipients. Adding
    // "2,1" finds both known, returns false and leaves the count at two.
    request.SetTo("");
    EXPECT_TRUE(request.AddTo("1,,2"));
    EXPECT_FALSE(request.AddTo("2,1"));
    EXPECT_EQ(request.To.size(), 2u);

    FacebookWallPost post;
    // Without actions the result is an empty string and not an empty JSON list.
    EXPECT_EQ(post.GetActionsJson(), "");
    post.AddAction("Play", "https://zarn.example");
    EXPECT_EQ(post.GetActionsJson(), R"([{"name":"Play","link":"https://zarn.example"}])");

    FacebookGraphQuery query;
    // The ampersand and the spaces have to come through unchanged: flattening the parameters does
    // not encode them.
    query.AddParam("message", "fish & chips for all");
    const auto flat = query.FlatParams();
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat.At("message"), "fish & chips for all");

    // Users are equal when their ids are, whatever their names.
    EXPECT_EQ(FacebookUser("7", "Ann"), FacebookUser("7", "Other name"));
    // A user needs both an id and a name. A missing name here, and a null id below, give no user
    // at all.
    EXPECT_EQ(VelderFacebook::ParseUser(Attributes::AttrDic::Of({{"id", "7"}})), nullptr);
    const auto parsed = [](const char* json) {
        return VelderFacebook::ParseUser(Attributes::JsonAttrParser().ParseString(json)->AsDic());
    };
    EXPECT_EQ(parsed(R"({"id": null, "name": "Ann"})"), nullptr);
    EXPECT_EQ(parsed(R"({"id": "7", "name": "Ann", "picture": {"data": {"url": "u"}}})")->PhotoUrl, "u");
    // A silhouette is only a placeholder picture, so its address is dropped and the user counts as
    // having no photo.
    EXPECT_EQ(
        parsed(R"({"id": "7", "name": "Ann", "picture": {"data": {"is_silhouette": true, "url": "u"}}})")->PhotoUrl,
        "");
}

} // namespace

namespace {

TEST(EmptyFacebookTest, EverythingSucceedsAtOnceWithoutAnAccount) {
    Object owner;
    const auto facebook = Make<EmptyFacebook>();
    std::vector<std::string> notes;
    // Leaves out code and message, as only success or failure matters here. It captures the list
    // by reference, so the list has to outlive the service's use of the delegate.
    const auto note = [&](std::string what) {
        return Base::ErrorDelegate(&owner, [&notes, what](const Error& error) {
            notes.push_back(what + (error.HasError() ? " failed" : ""));
        });
    };
    // Writes into the same list as the callbacks. The expected order shows that a login or logout
    // answers its caller first and raises the state change afterwards.
    facebook->StateChangeEvent.Add(&owner, [&notes] { notes.emplace_back("changed"); });

    facebook->Login(note("in"), false);
    EXPECT_TRUE(facebook->IsConnected());
    EXPECT_FALSE(facebook->IsConnecting());
    facebook->Logout(note("out"));
    EXPECT_FALSE(facebook->IsConnected());
    // Without a delegate nothing is noted, so only the second refresh shows up in the list.
    facebook->RefreshFriends();
    facebook->RefreshFriends(note("friends"));
    EXPECT_EQ(notes, (std::vector<std::string>{"in", "changed", "out", "changed", "friends"}));

    std::string postId = "unset";
    const auto post = Make<FacebookWallPost>("Zarn", "A new dragon hatched");
    facebook->PostOnWall(post, {&owner, [&](const Ref<FacebookWallPost>& done, const Error& error) {
                                    EXPECT_FALSE(error.HasError());
                                    postId = done->PostId;
                                }});
    // Checked straight after the call: the delegate has already run and replaced "unset" with an
    // empty id.
    EXPECT_EQ(postId, "");
    // Starts non-empty, so that the empty list seen below proves that the delegate was called.
    std::vector<std::string> granted{"unset"};
    facebook->AskForPermission("user_friends",
                               {&owner, [&](const std::vector<std::string>& permissions, const Error& error) {
                                    EXPECT_FALSE(error.HasError());
                                    granted = permissions;
                                }});
    EXPECT_TRUE(granted.empty());
    EXPECT_FALSE(facebook->HasPermissions({"user_friends"}));
    EXPECT_EQ(facebook->GetFriendsIds(), "");
    EXPECT_TRUE(facebook->User()->UserId.empty());
    // Accepted without an exception and without effect, unlike the real service, which throws once
    // its app id is locked.
    facebook->SetAppId("ignored");
    EXPECT_EQ(facebook->AppId(), "");
}

} // namespace
