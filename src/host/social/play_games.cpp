#include "host/social/play_games.h"

#include "host/dialog/dialogs.h"
#include "host/messages/native_messages.h"
#include "host/social/kept_accounts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace Host::PlayGames {
namespace {

constexpr const char* CodePrefix = "local-play-games:";
constexpr const char* Leaderboard = "best_level";

struct Client {
    std::mutex mutex;
    State state;
    bool client = false;
    bool authenticated = false;
    bool refused = false;
    int statsStatus = 0;
    std::map<std::string, Achievement> achievements;
    std::map<std::string, std::int64_t> scores;
};

Client& TheClient() {
    static Client client;
    return client;
}

std::map<std::string, Achievement> Catalogue() {
    return {{"first_win", {"first_win", 0, "First win", "Win a level.", false, 1, false, "", ""}},
            {"ten_levels", {"ten_levels", 0, "Ten levels", "Win ten levels.", false, 10, true, "", ""}}};
}

/// Holds `SignedIn` while a session is open.
std::filesystem::path SessionFile() {
    return KeptAccounts::Folder() / "play_games_session";
}

constexpr const char* SignedIn = "signed in";

std::filesystem::path AccountFile() {
    return KeptAccounts::Folder() / "play_games_account";
}

std::string Account() {
    return KeptAccounts::Account(AccountFile(), "g");
}

bool WasSignedIn() {
    return KeptAccounts::ReadLine(SessionFile()) == SignedIn;
}

void Finish(std::function<void(bool)> done, bool success) {
    std::thread([done = std::move(done), success] { done(success); }).detach();
}

} // namespace

void Initialize(Configuration configuration) {
    const std::scoped_lock lock(TheClient().mutex);
    TheClient().state.Initialized = true;
    TheClient().state.LastConfiguration = configuration;
}

void Activate() {
    const std::scoped_lock lock(TheClient().mutex);
    TheClient().client = true;
    if (TheClient().achievements.empty()) {
        TheClient().achievements = Catalogue();
    }
}

bool HasClient() {
    const std::scoped_lock lock(TheClient().mutex);
    return TheClient().client;
}

void Authenticate(bool silent, std::function<void(bool)> done) {
    bool refused = false;
    {
        const std::scoped_lock lock(TheClient().mutex);
        refused = TheClient().refused;
    }
    const auto complete = [done](bool success) {
        if (success) {
            KeptAccounts::WriteLines(SessionFile(), {SignedIn});
        }
        {
            const std::scoped_lock lock(TheClient().mutex);
            TheClient().authenticated = success;
        }
        Finish(done, success);
    };
    if (refused || (silent && !WasSignedIn())) {
        complete(false);
        return;
    }
    if (silent) {
        complete(true);
        return;
    }
    const std::string account = Account();
    Dialogs::Show(
        {"Play Games", "Sign in as Player " + account.substr(account.size() - 4) + "?", {"Sign in", "Cancel"}},
        [complete](int button, const std::string&) { complete(button == 0); });
}

bool IsAuthenticated() {
    const std::scoped_lock lock(TheClient().mutex);
    return TheClient().client && TheClient().authenticated;
}

LocalUser GetLocalUser() {
    if (!IsAuthenticated()) {
        return {};
    }
    const std::string account = Account();
    return {true, account, "Player " + account.substr(account.size() - 4), false};
}

std::string PlayerImageUrl() {
    return IsAuthenticated() ? "content://play-games/players/" + Account() + "/image" : std::string();
}

void LoadPlayerStats(std::function<void(const PlayerStats&)> done) {
    PlayerStats stats{0, 412.5f, 0.25f, 1, 2, 14, 0.6f, 0.4f, 0.1f};
    {
        const std::scoped_lock lock(TheClient().mutex);
        stats.Status = TheClient().statsStatus;
    }
    done(stats);
}

std::string ServerAuthCode() {
    return IsAuthenticated() ? CodePrefix + Account() : std::string();
}

void LoadFriends(std::function<void(bool)> done) {
    done(IsAuthenticated());
}

std::vector<Player> Friends() {
    if (!IsAuthenticated()) {
        return {};
    }
    return {{"g2000000001", "Orla Pike", Velder::Picture(96, 96, {214, 96, 64, 255})}, {"g2000000002", "Tamsin Reed"}};
}

void SignOut() {
    std::error_code error;
    std::filesystem::remove(SessionFile(), error);
    const std::scoped_lock lock(TheClient().mutex);
    TheClient().client = false;
    TheClient().authenticated = false;
}

void LoadAchievements(std::function<void(const std::optional<std::vector<std::string>>&)> done) {
    std::optional<std::vector<std::string>> ids;
    if (IsAuthenticated()) {
        const std::scoped_lock lock(TheClient().mutex);
        ids.emplace();
        for (const auto& [id, achievement] : TheClient().achievements) {
            ids->push_back(id);
        }
    }
    done(ids);
}

std::optional<Achievement> GetAchievement(const std::string& id) {
    const std::scoped_lock lock(TheClient().mutex);
    const auto found = TheClient().achievements.find(id);
    return found == TheClient().achievements.end() ? std::nullopt : std::optional(found->second);
}

void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done) {
    bool success = false;
    {
        const std::scoped_lock lock(TheClient().mutex);
        const auto found = TheClient().achievements.find(id);
        if (found != TheClient().achievements.end() && found->second.Incremental && steps > 0) {
            Achievement& achievement = found->second;
            achievement.CurrentSteps = std::min(achievement.TotalSteps, achievement.CurrentSteps + steps);
            achievement.Unlocked = achievement.CurrentSteps >= achievement.TotalSteps;
            success = true;
        }
    }
    done(success);
}

void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    bool success = false;
    {
        const std::scoped_lock lock(TheClient().mutex);
        const auto found = TheClient().achievements.find(id);
        if (found != TheClient().achievements.end()) {
            Achievement& achievement = found->second;
            achievement.CurrentSteps = static_cast<int>(achievement.TotalSteps * std::clamp(percent, 0.0, 100.0) / 100);
            achievement.Unlocked = percent >= 100;
            success = true;
        }
    }
    done(success);
}

void ShowAchievementsUI() {
    {
        const std::scoped_lock lock(TheClient().mutex);
        ++TheClient().state.ScreensShown;
    }
    Dialogs::Show({"Play Games", "Your achievements", {"Close"}}, [](int, const std::string&) {});
}

void LoadScores(const std::string& leaderboardId, LeaderboardStart, int rowCount, LeaderboardCollection,
                LeaderboardTimeSpan, std::function<void(const ScoreData&)> done) {
    ScoreData data;
    if (IsAuthenticated() && leaderboardId == Leaderboard) {
        const std::scoped_lock lock(TheClient().mutex);
        data.Valid = true;
        data.Id = leaderboardId;
        data.Title = "Best level";
        std::vector<Score> scores{{0, 0, Account()}, {12, 0, "g2000000001"}, {7, 0, "g2000000002"}};
        scores[0].Value = TheClient().scores[leaderboardId];
        data.PlayerScore = scores[0].Value;
        std::ranges::sort(scores, std::ranges::greater(), &Score::Value);
        for (std::size_t rank = 0; rank < scores.size() && static_cast<int>(rank) < rowCount; ++rank) {
            scores[rank].Rank = static_cast<std::int64_t>(rank) + 1;
            data.Scores.push_back(scores[rank]);
        }
    }
    done(data);
}

void LoadUsers(const std::vector<std::string>& ids, std::function<void(const std::vector<Player>&)> done) {
    std::vector<Player> players;
    std::vector<Player> known = Friends();
    if (IsAuthenticated()) {
        known.push_back({GetLocalUser().Id, GetLocalUser().UserName, {}});
    }
    for (const std::string& id : ids) {
        const auto found = std::ranges::find(known, id, &Player::Id);
        if (found != known.end()) {
            players.push_back(*found);
        }
    }
    done(players);
}

void ReportScore(std::int64_t value, const std::string& leaderboardId, std::function<void(bool)> done) {
    const bool success = IsAuthenticated() && leaderboardId == Leaderboard;
    if (success) {
        const std::scoped_lock lock(TheClient().mutex);
        std::int64_t& best = TheClient().scores[leaderboardId];
        best = std::max(best, value);
    }
    done(success);
}

void ShowLeaderboardUI(const std::string& leaderboardId) {
    {
        const std::scoped_lock lock(TheClient().mutex);
        ++TheClient().state.ScreensShown;
    }
    Dialogs::Show({"Play Games", "Leaderboard " + leaderboardId, {"Close"}}, [](int, const std::string&) {});
}

void IncrementEvent(const std::string& eventId, std::uint32_t quantity) {
    const std::scoped_lock lock(TheClient().mutex);
    TheClient().state.Events.emplace_back(eventId, quantity);
}

const State& Current() {
    return TheClient().state;
}

void Reset() {
    std::error_code error;
    std::filesystem::remove(SessionFile(), error);
    std::filesystem::remove(AccountFile(), error);
    const std::scoped_lock lock(TheClient().mutex);
    Client& client = TheClient();
    client.state = {};
    client.client = false;
    client.authenticated = false;
    client.refused = false;
    client.statsStatus = 0;
    client.achievements.clear();
    client.scores.clear();
}

void SetSignInRefused(bool refused) {
    const std::scoped_lock lock(TheClient().mutex);
    TheClient().refused = refused;
}

void SetStatsStatus(int status) {
    const std::scoped_lock lock(TheClient().mutex);
    TheClient().statsStatus = status;
}

} // namespace Host::PlayGames
