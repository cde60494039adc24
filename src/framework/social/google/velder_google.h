/*
 * Offers the player's games-service account through the interface IGoogle in two forms, so a
 * caller can hold either one and ask for sign-in state, user, friends and achievements in the same
 * way. VelderGoogle does the real work: Login collects callbacks, the client's answer is turned
 * into queued work, and the per-frame step ends the sign-in. Its state fields have no lock of
 * their own; the mutex sits with the queue in Dispatcher, so other threads have to hand work over
 * there instead of touching the fields. EmptyGoogle has neither queue nor per-frame step and needs
 * no scheduler.
 */
#pragma once

#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/social/google/i_google.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Social {

/// The player's games-service account through the device's client. The client may answer a sign-in on another
/// thread, so the end of a sign-in is queued and run by the per-frame step.
class VelderGoogle final : public Velder::Object, public Utils::IUpdateable, public IGoogle, public IDisposable {
public:
    static constexpr const char* GooglePlayLoginCancelledKey = "google_play_login_cancelled";
    static constexpr const char* PlayerStatsEventName = "user.google_player_stats";
    static constexpr const char* AttrKeyUser = "user";
    static constexpr const char* AttrKeyAvgSessionLength = "avg_session_length";
    static constexpr const char* AttrKeyChurnProbability = "churn_probability";
    static constexpr const char* AttrKeyDaysSinceLastPlayed = "days_since_last_played";
    static constexpr const char* AttrKeyNumberPurchases = "number_purchases";
    static constexpr const char* AttrKeyNumberSessions = "number_sessions";
    static constexpr const char* AttrKeySessionPercentile = "session_percentile";
    static constexpr const char* AttrKeySpendPercentile = "spend_percentile";
    static constexpr const char* AttrKeySpendProbability = "spend_probability";

    VelderGoogle();

    // Queued sign-in ends wait for this step. While nobody calls it, an answer that has already
    // arrived does not reach the callers of Login.
    void Update() override;
    void Dispose() override;
    void SetScheduler(const Velder::Ref<Utils::IUpdateScheduler>& scheduler);

    /// A second call while a sign-in runs waits for that sign-in's outcome, and both callers hear it: starting over
    /// would leave the first caller waiting for ever.
    void Login(Base::ErrorDelegate cbk, bool silent = false) override;
    // C++ picks default arguments by the static type of the caller's pointer, not by the object
    // behind it. Keep them equal to those in IGoogle, or the same call would mean different things
    // through the two types.
    void Logout(Base::ErrorDelegate cbk = {}) override;
    bool IsConnected() const override;
    // Reads a plain bool without a lock, so ask from the thread that runs the per-frame step.
    bool IsConnecting() const override { return _connecting; }
    bool HasCancelledLogin() const override;
    std::string AccessToken() const override { return _accessToken; }
    Velder::Ref<GoogleUser> User() const override { return _user; }
    // Refers to the service's own list. Copy it to keep the friends beyond a change to that list
    // or the life of the service.
    const std::vector<Velder::Ref<GoogleUser>>& Friends() const override { return _friends; }
    Velder::Ref<Velder::Texture> GetUserPhoto(const std::string& userID) override;

    // No value and an empty list are different answers: the stored map starts without a value,
    // which says nothing about how many achievements the player has.
    std::optional<std::vector<Velder::Ref<GoogleAchievement>>> Achievements() const override;
    void UpdateAchievement(const Velder::Ref<GoogleAchievement>& achievement,
                           GoogleAchievementDelegate cbk = {}) override;
    void ResetAchievement(const Velder::Ref<GoogleAchievement>& achi, GoogleAchievementDelegate cbk = {}) override;
    void ShowAchievementsUI() override;
    void LoadLeaderboard(const Velder::Ref<GoogleLeaderboard>& ldb, std::uint32_t rowCount,
                         GoogleLeaderboardDelegate cbk) override;
    void UpdateLeaderboard(const Velder::Ref<GoogleLeaderboard>& ldb, GoogleLeaderboardDelegate cbk = {}) override;
    void ShowLeaderboardsUI(const std::string& id = {}) override;
    void IncrementEvent(const std::string& id, std::uint32_t quantity = 1) override;

private:
    using Work = std::function<void(VelderGoogle&)>;

    /// Work handed over from any thread, for the per-frame step.
    struct Dispatcher {
        void Post(Work work);
        // Hands the work back by value, so the caller can run it with the mutex free. The mutex is
        // not recursive: work that posted more work while the same thread held it would lock up.
        std::vector<Work> Take();

        std::mutex mutex;
        std::vector<Work> queued;
    };

    void OnAuthenticated(bool success);
    void LoadPlayerData(std::function<void(const Base::Error&)> done);
    void TrackPlayerStats();
    void DownloadAchievements(std::function<void(const Base::Error&)> done);
    void UpdateAchievementProgress(const Velder::Ref<GoogleAchievement>& achi, GoogleAchievementDelegate cbk);
    void RefreshAchievement(const std::string& id);
    void QueueEndOfSignIn(const Base::Error& error);
    void EndSignIn(const Base::Error& error);
    void SetHasCancelledLogin();

    Velder::Ref<GoogleUser> _user;
    bool _platform = false;
    // Keyed by string, so one achievement can be replaced without rebuilding the rest.
    std::optional<std::map<std::string, Velder::Ref<GoogleAchievement>>> _achievements;
    bool _loginSuccess = false;
    // A list and not a single delegate, because several callers can wait for the same sign-in.
    std::vector<Base::ErrorDelegate> _loginCallbacks;
    std::vector<Velder::Ref<GoogleUser>> _friends;
    bool _connecting = false;
    std::string _accessToken;
    /// The scheduler holds the service while it is scheduled; holding the scheduler in turn would keep both alive.
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    // Shared, so that a callback which keeps its own copy of this pointer can still post after the
    // service is gone; the queue then lives until the last copy is dropped.
    std::shared_ptr<Dispatcher> _dispatched = std::make_shared<Dispatcher>();
};

/// Bound when the feature is off. It reports failures, yet counts as signed in after a login.
class EmptyGoogle final : public Velder::Object, public IGoogle {
public:
    static constexpr const char* EmptyError = "Empty Google implementation";

    // The user is made here, so User() has an object to give even before a login.
    EmptyGoogle() : _user(Velder::Make<GoogleUser>("DebugGoogleUserID", "DebugGoogleUserName")) {}

    void Login(Base::ErrorDelegate cbk, bool silent = false) override;
    void Logout(Base::ErrorDelegate cbk = {}) override;
    bool IsConnected() const override { return _isConnected; }
    bool IsConnecting() const override { return false; }
    bool HasCancelledLogin() const override { return false; }
    std::string AccessToken() const override { return {}; }
    Velder::Ref<GoogleUser> User() const override { return _user; }
    const std::vector<Velder::Ref<GoogleUser>>& Friends() const override { return _friends; }
    Velder::Ref<Velder::Texture> GetUserPhoto(const std::string& userID) override;
    std::optional<std::vector<Velder::Ref<GoogleAchievement>>> Achievements() const override { return std::nullopt; }
    void UpdateAchievement(const Velder::Ref<GoogleAchievement>& achievement,
                           GoogleAchievementDelegate cbk = {}) override;
    void ResetAchievement(const Velder::Ref<GoogleAchievement>& achi, GoogleAchievementDelegate cbk = {}) override;
    // There is no delegate to report to, so this call passes silently, as do the leaderboard
    // screen and the event counter below.
    void ShowAchievementsUI() override {}
    void LoadLeaderboard(const Velder::Ref<GoogleLeaderboard>& ldb, std::uint32_t rowCount,
                         GoogleLeaderboardDelegate cbk) override;
    void UpdateLeaderboard(const Velder::Ref<GoogleLeaderboard>& ldb, GoogleLeaderboardDelegate cbk = {}) override;
    void ShowLeaderboardsUI(const std::string& = {}) override {}
    void IncrementEvent(const std::string&, std::uint32_t = 1) override {}

private:
    bool _isConnected = false;
    Velder::Ref<GoogleUser> _user;
    std::vector<Velder::Ref<GoogleUser>> _friends;
};

} // namespace Tessaro::Social
