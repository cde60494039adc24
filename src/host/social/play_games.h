#pragma once

#include "engine/picture/picture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The games service's client of a phone. Its sign-in is a system dialog, and like the real client it answers the
/// sign-in on a thread of its own; everything else answers at once. The device's account and whether it was signed in
/// survive restarts; achievements, scores and counters last for the process.
namespace Host::PlayGames {

struct Configuration {
    bool RequestServerAuthCode = false;
    bool ForceRefresh = false;
};

struct LocalUser {
    bool Authenticated = false;
    std::string Id;
    std::string UserName;
    bool Underage = false;
};

struct PlayerStats {
    /// 0 success, -1 success from the cache, anything else a failure.
    int Status = 0;
    float AvgSessionLength = 0;
    float ChurnProbability = 0;
    int DaysSinceLastPlayed = 0;
    int NumberOfPurchases = 0;
    int NumberOfSessions = 0;
    float SessionPercentile = 0;
    float SpendPercentile = 0;
    float SpendProbability = 0;
};

struct Player {
    std::string Id;
    std::string UserName;
    /// Empty when the player shows no picture.
    Velder::Picture Image;
};

struct Achievement {
    std::string Id;
    int CurrentSteps = 0;
    std::string Name;
    std::string Description;
    bool Unlocked = false;
    int TotalSteps = 0;
    bool Incremental = false;
    std::string UnlockedImageUrl;
    std::string RevealedImageUrl;
};

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

struct Score {
    std::int64_t Value = 0;
    std::int64_t Rank = 0;
    std::string UserId;
};

struct ScoreData {
    bool Valid = false;
    std::string Id;
    std::string Title;
    std::int64_t PlayerScore = 0;
    std::vector<Score> Scores;
};

void Initialize(Configuration configuration);
void Activate();
/// The client that `Activate` made; false before and after `SignOut`.
bool HasClient();
/// Answers on another thread.
void Authenticate(bool silent, std::function<void(bool success)> done);
bool IsAuthenticated();
LocalUser GetLocalUser();
std::string PlayerImageUrl();
void LoadPlayerStats(std::function<void(const PlayerStats&)> done);
std::string ServerAuthCode();
void LoadFriends(std::function<void(bool)> done);
std::vector<Player> Friends();
void SignOut();

void LoadAchievements(std::function<void(const std::optional<std::vector<std::string>>&)> done);
std::optional<Achievement> GetAchievement(const std::string& id);
void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done);
void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done);
void ShowAchievementsUI();

void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                LeaderboardCollection collection, LeaderboardTimeSpan span, std::function<void(const ScoreData&)> done);
void LoadUsers(const std::vector<std::string>& ids, std::function<void(const std::vector<Player>&)> done);
void ReportScore(std::int64_t value, const std::string& leaderboardId, std::function<void(bool)> done);
void ShowLeaderboardUI(const std::string& leaderboardId);
void IncrementEvent(const std::string& eventId, std::uint32_t quantity);

/// What the client has been asked to do, for tests.
struct State {
    bool Initialized = false;
    Configuration LastConfiguration;
    int ScreensShown = 0;
    std::vector<std::pair<std::string, std::uint32_t>> Events;
};
const State& Current();
/// A first start on this device, with the sign-in working.
void Reset();
/// Makes sign-ins fail, as without a network.
void SetSignInRefused(bool refused);
void SetStatsStatus(int status);

} // namespace Host::PlayGames
