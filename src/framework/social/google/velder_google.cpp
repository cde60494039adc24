/*
 * Signs the player in to Google Play Games and carries achievements, leaderboards, events and
 * statistics between the game and the client library. Login starts the authentication, whose
 * answer is queued until Update runs it; then the player, the friends and the achievements load
 * one after the other, and EndSignIn answers everyone who waits. A sign-in thus ends only if
 * Update keeps being called, which SetScheduler arranges. The achievements stay in a map that
 * later updates reuse until Logout. The methods of EmptyGoogle at the end answer at once with
 * EmptyError or refuse.
 */
#include "framework/social/google/velder_google.h"

#include "engine/core/exception.h"
#include "engine/core/preferences.h"
#include "engine/render/texture/texture.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/google/google_records.h"
#include "host/social/play_games.h"
#include "host/social/social_web.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;
namespace Client = Host::PlayGames;

namespace Tessaro::Social {
namespace {

constexpr const char* NotLoggedIn = "Google is not logged in";

// Builds a new record from what the client library holds for the id, or gives null when it holds
// nothing. The picture follows the state: the unlocked one or the revealed one.
Ref<GoogleAchievement> ReadAchievement(const std::string& id) {
    const std::optional<Client::Achievement> known = Client::GetAchievement(id);
    if (!known) {
        return nullptr;
    }
    const auto achievement = Make<GoogleAchievement>(known->Id, known->CurrentSteps);
    achievement->SetInfo(known->Name, known->Description, known->Unlocked, known->TotalSteps, known->Incremental,
                         known->Unlocked ? known->UnlockedImageUrl : known->RevealedImageUrl);
    return achievement;
}

// Today leaves the switch, so the last return serves both it and a value outside the enum.
Client::LeaderboardTimeSpan Span(GoogleLeaderboard::TimeScope scope) {
    switch (scope) {
    case GoogleLeaderboard::TimeScope::Week:
        return Client::LeaderboardTimeSpan::Weekly;
    case GoogleLeaderboard::TimeScope::AllTime:
        return Client::LeaderboardTimeSpan::AllTime;
    case GoogleLeaderboard::TimeScope::Today:
        break;
    }
    return Client::LeaderboardTimeSpan::Daily;
}

} // namespace

// Replaces all the details at once; Id and CurrentSteps stay as they were.
void GoogleAchievement::SetInfo(std::string name, std::string description, bool unlocked, int steps, bool incremental,
                                std::string imageUrl) {
    _name = std::move(name);
    _description = std::move(description);
    _unlocked = unlocked;
    _totalSteps = steps;
    _incremental = incremental;
    _imageUrl = std::move(imageUrl);
}

std::string GoogleExtensions::GetAccessToken(const IGoogle& google) {
    return google.AccessToken();
}

// Callable from any thread, since the queue is touched only under the lock.
void VelderGoogle::Dispatcher::Post(Work work) {
    const std::scoped_lock lock(mutex);
    queued.push_back(std::move(work));
}

// Swaps the queue for an empty one and releases the lock before any work runs. Work may therefore
// post again, and what it posts waits for the next Take.
std::vector<VelderGoogle::Work> VelderGoogle::Dispatcher::Take() {
    const std::scoped_lock lock(mutex);
    return std::exchange(queued, {});
}

VelderGoogle::VelderGoogle() = default;

// Queued work gets the object as an argument, so it needs no pointer of its own and runs on the
// thread that calls Update.
void VelderGoogle::Update() {
    for (const Work& work : _dispatched->Take()) {
        work(*this);
    }
}

// Leaves the old scheduler before joining the new one, so that two of them never drive Update. A
// null scheduler only detaches.
void VelderGoogle::SetScheduler(const Ref<Utils::IUpdateScheduler>& scheduler) {
    const Ref<Utils::IUpdateable> self(this);
    if (const Ref<Utils::IUpdateScheduler> old = _scheduler) {
        old->Remove(self);
    }
    _scheduler = scheduler;
    if (scheduler) {
        scheduler->Add(self, Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void VelderGoogle::Dispose() {
    if (const Ref<Utils::IUpdateScheduler> scheduler = _scheduler) {
        scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
}

// The library can report the player as authenticated while friends and achievements are still
// loading; _connecting hides that until EndSignIn. After Logout _platform is false, whatever the
// library says.
bool VelderGoogle::IsConnected() const {
    return !_connecting && _platform && Client::IsAuthenticated();
}

// Only the presence of the key counts, not its value.
bool VelderGoogle::HasCancelledLogin() const {
    return Preferences::HasKey(GooglePlayLoginCancelledKey);
}

void VelderGoogle::SetHasCancelledLogin() {
    Preferences::SetInt(GooglePlayLoginCancelledKey, 1);
    Preferences::Save();
}

// Callers that arrive during a sign-in only join the waiting list: three calls before the answer
// make one Authenticate and three callbacks. A player who is already connected is answered at
// once, without a state change event.
void VelderGoogle::Login(ErrorDelegate cbk, bool silent) {
    if (IsConnected()) {
        cbk({});
        return;
    }
    _loginCallbacks.push_back(std::move(cbk));
    if (_connecting) {
        return;
    }
    Client::Initialize({.RequestServerAuthCode = true, .ForceRefresh = false});
    Client::Activate();
    _platform = true;
    _connecting = true;
    // The answer may come on another thread: it only hands its value over.
    const std::shared_ptr<Dispatcher> dispatcher = _dispatched;
    // The lambda holds the shared dispatcher and not this object, so an answer that comes after
    // the object is gone lands harmlessly in a queue that nobody empties.
    Client::Authenticate(silent, [dispatcher](bool success) {
        dispatcher->Post([success](VelderGoogle& google) { google.OnAuthenticated(success); });
    });
}

// Runs from Update and starts the loading chain. An error at any stage skips the remaining ones
// and goes straight to QueueEndOfSignIn.
void VelderGoogle::OnAuthenticated(bool success) {
    _loginSuccess = success;
    if (!success) {
        QueueEndOfSignIn(Error("Cannot connect to Google Play Games"));
        return;
    }
    // Weak, so that a pending library call does not keep the object alive; each stage checks that
    // it still exists.
    const Weak<VelderGoogle> self(this);
    LoadPlayerData([self](const Error& error) {
        const Ref<VelderGoogle> google = self;
        if (!google) {
            return;
        }
        if (error.HasError()) {
            google->QueueEndOfSignIn(error);
            return;
        }
        google->DownloadAchievements([self](const Error& downloadError) {
            if (const Ref<VelderGoogle> signedIn = self) {
                signedIn->QueueEndOfSignIn(downloadError);
            }
        });
    });
}

// Reports through done, within the call on failure and otherwise once the friends have been
// answered. An empty server code ends the sign-in with an error before friends are asked for.
void VelderGoogle::LoadPlayerData(std::function<void(const Error&)> done) {
    const Client::LocalUser local = Client::GetLocalUser();
    if (!local.Authenticated) {
        _user = nullptr;
        done(Error("Could not login."));
        return;
    }
    _user = Make<GoogleUser>(local.Id, local.UserName, Client::PlayerImageUrl(),
                             local.Underage ? GoogleUser::AgeGroup::Underage : GoogleUser::AgeGroup::Adult);
    TrackPlayerStats();
    const std::string code = Client::ServerAuthCode();
    if (code.empty()) {
        done(Error("Error when requesting access token."));
        return;
    }
    _accessToken = code;
    const Weak<VelderGoogle> self(this);
    // The success flag is ignored: missing friends do not fail the sign-in, and the list is
    // rebuilt from whatever the library holds then.
    Client::LoadFriends([self, done](bool) {
        if (const Ref<VelderGoogle> google = self) {
            google->_friends.clear();
            for (const Client::Player& player : Client::Friends()) {
                google->_friends.push_back(Make<GoogleUser>(player.Id, player.UserName));
            }
        }
        done({});
    });
}

// Runs beside the sign-in, which neither waits for the statistics nor fails with them.
void VelderGoogle::TrackPlayerStats() {
    const Weak<VelderGoogle> self(this);
    Client::LoadPlayerStats([self](const Client::PlayerStats& stats) {
        const Ref<VelderGoogle> google = self;
        // The report is dropped when the status is neither 0 nor -1, or when nobody has set
        // TrackEvent.
        if (!google || (stats.Status != 0 && stats.Status != -1) || !google->TrackEvent) {
            return;
        }
        const auto user = AttrDic::Of({{AttrKeyAvgSessionLength, stats.AvgSessionLength},
                                       {AttrKeyChurnProbability, stats.ChurnProbability},
                                       {AttrKeyDaysSinceLastPlayed, stats.DaysSinceLastPlayed},
                                       {AttrKeyNumberPurchases, stats.NumberOfPurchases},
                                       {AttrKeyNumberSessions, stats.NumberOfSessions},
                                       {AttrKeySessionPercentile, stats.SessionPercentile},
                                       {AttrKeySpendPercentile, stats.SpendPercentile},
                                       {AttrKeySpendProbability, -1.0f}});
        google->TrackEvent(PlayerStatsEventName, AttrDic::Of({{AttrKeyUser, user}}), {});
    });
}

// Loads the list once: while the map exists done is called immediately, and Logout discards the
// map so that the next sign-in loads again.
void VelderGoogle::DownloadAchievements(std::function<void(const Error&)> done) {
    if (_achievements) {
        done({});
        return;
    }
    const Weak<VelderGoogle> self(this);
    Client::LoadAchievements([self, done](const std::optional<std::vector<std::string>>& ids) {
        const Ref<VelderGoogle> google = self;
        if (!google) {
            return;
        }
        // No list means failure and leaves the map unset; an empty list is a success with an empty
        // map. The optional keeps the two apart.
        if (ids) {
            google->_achievements.emplace();
            for (const std::string& id : *ids) {
                // Ids the library cannot describe are skipped, so three ids with one unknown give
                // two entries.
                if (const Ref<GoogleAchievement> achievement = ReadAchievement(id)) {
                    (*google->_achievements)[id] = achievement;
                }
            }
        }
        done(google->_achievements ? Error() : Error("Could not download achievements."));
    });
}

// Posts the end instead of running it, because the library's callbacks need not come on the game's
// thread. Even when called from within Update it waits for the next round.
void VelderGoogle::QueueEndOfSignIn(const Error& error) {
    _dispatched->Post([error](VelderGoogle& google) { google.EndSignIn(error); });
}

// Any failed sign-in, whatever its cause, sets the stored key. _connecting is cleared before the
// event and the callbacks, so both see the final state in IsConnected.
void VelderGoogle::EndSignIn(const Error& error) {
    if (error.HasError()) {
        SetHasCancelledLogin();
    }
    _connecting = false;
    StateChangeEvent.Raise();
    // The list is emptied before the first callback runs, so a callback that calls Login again
    // adds to a new list and not to the one being walked.
    for (const ErrorDelegate& callback : std::exchange(_loginCallbacks, {})) {
        callback(error);
    }
}

// Clears the state before the event, so listeners find no user and no connection. The library is
// asked to sign out only if Login had activated it.
void VelderGoogle::Logout(ErrorDelegate cbk) {
    if (_platform) {
        Client::SignOut();
    }
    _user = nullptr;
    _platform = false;
    _achievements.reset();
    StateChangeEvent.Raise();
    cbk({});
}

// Searches the library's friends only. An unknown id and a picture of zero width both give null.
Ref<Texture> VelderGoogle::GetUserPhoto(const std::string& userID) {
    for (Client::Player& player : Client::Friends()) {
        if (player.Id == userID) {
            return player.Image.Width() > 0 ? Make<Texture>(std::move(player.Image)) : nullptr;
        }
    }
    return nullptr;
}

// The list is new on each call, but its Refs share the achievements with the map.
std::optional<std::vector<Ref<GoogleAchievement>>> VelderGoogle::Achievements() const {
    std::vector<Ref<GoogleAchievement>> achievements;
    if (_achievements) {
        for (const auto& [id, achievement] : *_achievements) {
            achievements.push_back(achievement);
        }
    }
    return achievements;
}

void VelderGoogle::UpdateAchievement(const Ref<GoogleAchievement>& achievement, GoogleAchievementDelegate cbk) {
    if (!IsConnected()) {
        cbk(achievement, Error(NotLoggedIn));
        return;
    }
    const Weak<VelderGoogle> self(this);
    // After a normal sign-in the map is there already, so this continues within the same call.
    DownloadAchievements([self, achievement, cbk](const Error& error) {
        if (error.HasError()) {
            cbk(achievement, error);
        } else if (const Ref<VelderGoogle> google = self) {
            google->UpdateAchievementProgress(achievement, cbk);
        }
    });
}

// Compares the wanted steps with the library's current record and sends only what is missing: 5
// wanted with 3 known sends 2. An achievement that is unlocked already, or that has not moved
// forward, sends nothing.
void VelderGoogle::UpdateAchievementProgress(const Ref<GoogleAchievement>& achi, GoogleAchievementDelegate cbk) {
    if (!_achievements) {
        cbk(achi, Error("Failed to download the list of existing achievements"));
        return;
    }
    const Ref<GoogleAchievement> known = ReadAchievement(achi->Id);
    if (!known || known->IsUnlocked()) {
        return;
    }
    const int delta = achi->CurrentSteps - known->CurrentSteps;
    if (delta < 1) {
        return;
    }
    const Weak<VelderGoogle> self(this);
    const std::string id = achi->Id;
    // Makes the answer handler for both requests below, which differ only in the failure text. The
    // map entry is refreshed before the caller is told, so the caller can read the new state. The
    // text is kept as a pointer, which holds because string literals are passed.
    const auto answered = [self, id, achi, cbk](const char* failure) {
        return [self, id, achi, cbk, failure](bool success) {
            if (const Ref<VelderGoogle> google = self) {
                google->RefreshAchievement(id);
            }
            cbk(achi, success ? Error() : Error(failure));
        };
    };
    if (known->IsIncremental()) {
        Client::IncrementAchievement(id, delta, answered("Error incrementing achievement steps"));
    } else {
        // Without steps there is no partial progress, so a gain of one step or more unlocks the
        // achievement outright.
        Client::ReportProgress(id, 100.0, answered("Error unlocking achievement"));
    }
}

// Puts a new record in the map, so Refs taken earlier keep the old values. After Logout there is
// no map, and a late answer changes nothing.
void VelderGoogle::RefreshAchievement(const std::string& id) {
    if (_achievements) {
        (*_achievements)[id] = ReadAchievement(id);
    }
}

void VelderGoogle::ResetAchievement(const Ref<GoogleAchievement>& achi, GoogleAchievementDelegate cbk) {
    if (!IsConnected()) {
        cbk(achi, Error(NotLoggedIn));
        return;
    }
    if (_accessToken.empty()) {
        cbk(achi, Error("Invalid access token. " + _accessToken));
        return;
    }
    // This goes to the web service directly, with the code stored at sign-in. The id is escaped
    // because it becomes part of the path.
    Host::SocialWeb::Send("POST", "/games/v1management/achievements/" + Host::SocialWeb::Escape(achi->Id) + "/reset",
                          {{"access_token", _accessToken}}, [achi, cbk](const Host::SocialWeb::Answer& answer) {
                              cbk(achi, answer.Error.empty() ? Error() : Error(answer.Error));
                          });
}

void VelderGoogle::ShowAchievementsUI() {
    if (_platform) {
        Client::ShowAchievementsUI();
    }
}

// Works in two requests: the first brings the scores with user ids, the second the names for those
// ids. The callback runs after the second.
void VelderGoogle::LoadLeaderboard(const Ref<GoogleLeaderboard>& ldb, std::uint32_t rowCount,
                                   GoogleLeaderboardDelegate cbk) {
    if (!IsConnected()) {
        cbk(ldb, Error(NotLoggedIn));
        return;
    }
    Client::LoadScores(
        ldb->Id, ldb->PlayerCentered ? Client::LeaderboardStart::PlayerCentered : Client::LeaderboardStart::TopScores,
        static_cast<int>(rowCount),
        ldb->FriendsOnly ? Client::LeaderboardCollection::Social : Client::LeaderboardCollection::Public,
        Span(ldb->Scope), [ldb, cbk](const Client::ScoreData& data) {
            // With nobody to tell, the second request is spared.
            if (!cbk) {
                return;
            }
            // A failed load passes null, unlike the missing login above, which hands the request
            // back.
            if (!data.Valid) {
                cbk(nullptr, Error("Couldn't load leaderboad scores"));
                return;
            }
            // The result is a new object, since the request's fields are const; its flags and
            // scope are copied from the request.
            const auto loaded = Make<GoogleLeaderboard>(data.Id, data.Title, data.PlayerScore, ldb->FriendsOnly,
                                                        ldb->PlayerCentered, ldb->Scope);
            // Filled in step with the rows, so userIds[i] always belongs to Scores[i]; the name
            // lookup depends on it.
            std::vector<std::string> userIds;
            for (const Client::Score& score : data.Scores) {
                loaded->Scores.push_back({{}, score.Rank, score.Value});
                userIds.push_back(score.UserId);
            }
            Client::LoadUsers(userIds, [loaded, userIds, cbk](const std::vector<Client::Player>& players) {
                for (const Client::Player& player : players) {
                    // Matches by id, so the order of the players does not matter, and a player
                    // with several rows is named in each. Rows without a match keep an empty name.
                    for (std::size_t i = 0; i < userIds.size(); ++i) {
                        if (userIds[i] == player.Id) {
                            loaded->Scores[i].Name = player.UserName;
                        }
                    }
                }
                cbk(loaded, {});
            });
        });
}

void VelderGoogle::UpdateLeaderboard(const Ref<GoogleLeaderboard>& ldb, GoogleLeaderboardDelegate cbk) {
    if (!IsConnected()) {
        cbk(ldb, Error(NotLoggedIn));
        return;
    }
    // Only the score and the id of the record are sent.
    Client::ReportScore(ldb->UserScore, ldb->Id, [ldb, cbk](bool success) {
        cbk(ldb, success ? Error() : Error("Couldn't update leaderboard"));
    });
}

void VelderGoogle::ShowLeaderboardsUI(const std::string& id) {
    // Needs an activated library but no finished sign-in; an empty id opens nothing.
    if (_platform && !id.empty()) {
        Client::ShowLeaderboardUI(id);
    }
}

// Events raised while not connected are dropped, not kept for later.
void VelderGoogle::IncrementEvent(const std::string& id, std::uint32_t quantity) {
    if (IsConnected() && !id.empty()) {
        Client::IncrementEvent(id, quantity);
    }
}

// The callback runs before the event here, the reverse of the order in VelderGoogle::EndSignIn.
void EmptyGoogle::Login(ErrorDelegate cbk, bool /*silent*/) {
    _isConnected = true;
    cbk(Error(EmptyError));
    StateChangeEvent.Raise();
}

void EmptyGoogle::Logout(ErrorDelegate cbk) {
    _isConnected = false;
    cbk(Error(EmptyError));
    StateChangeEvent.Raise();
}

// Throws, where VelderGoogle returns null for a photo it does not have.
Ref<Texture> EmptyGoogle::GetUserPhoto(const std::string&) {
    throw NotSupportedException("The empty games service has no photos");
}

// Like the methods below, hands the request back unchanged with EmptyError, whether or not Login
// was called.
void EmptyGoogle::UpdateAchievement(const Ref<GoogleAchievement>& achievement, GoogleAchievementDelegate cbk) {
    cbk(achievement, Error(EmptyError));
}

void EmptyGoogle::ResetAchievement(const Ref<GoogleAchievement>& achi, GoogleAchievementDelegate cbk) {
    cbk(achi, Error(EmptyError));
}

void EmptyGoogle::LoadLeaderboard(const Ref<GoogleLeaderboard>& ldb, std::uint32_t, GoogleLeaderboardDelegate cbk) {
    cbk(ldb, Error(EmptyError));
}

void EmptyGoogle::UpdateLeaderboard(const Ref<GoogleLeaderboard>& ldb, GoogleLeaderboardDelegate cbk) {
    cbk(ldb, Error(EmptyError));
}

} // namespace Tessaro::Social
