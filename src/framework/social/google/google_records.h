/*
 * Holds the achievement and leaderboard records that go into the Google Play Games calls and come
 * back from them. The same class serves as request and as answer, and the constructor used decides
 * which fields carry meaning. What identifies a record is const, while progress, details and score
 * rows are filled in later.
 */
#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessaro::Social {

class IGoogle;

/// An achievement of the games service and how far the player has come with it.
class GoogleAchievement final : public Velder::Object {
public:
    // Name, texts, total and flags keep their defaults until SetInfo, so a caller can report
    // progress with an id and a step count alone.
    GoogleAchievement(std::string id, int currentSteps) : Id(std::move(id)), CurrentSteps(currentSteps) {}

    void SetInfo(std::string name, std::string description, bool unlocked, int steps, bool incremental,
                 std::string imageUrl);

    const std::string Id;
    // The absolute number of steps reached, not an increase: the update works out the difference
    // itself.
    int CurrentSteps = 0;
    int TotalSteps() const { return _totalSteps; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    const std::string& ImageUrl() const { return _imageUrl; }
    bool IsIncremental() const { return _incremental; }
    bool IsUnlocked() const { return _unlocked; }

private:
    int _totalSteps = 0;
    std::string _name;
    std::string _description;
    std::string _imageUrl;
    bool _incremental = false;
    bool _unlocked = false;
};

// Name stays empty until the player behind the score has been looked up, and also when that player
// is not found.
struct GoogleLeaderboardScoreEntry {
    std::string Name;
    std::int64_t Rank = 0;
    std::int64_t Score = 0;
};

/// A leaderboard to load, a score to submit, or a leaderboard as the service answered it.
class GoogleLeaderboard final : public Velder::Object {
public:
    enum class TimeScope { Today, Week, AllTime };

    // For loading: the title stays empty and UserScore 0.
    GoogleLeaderboard(std::string id, bool friendsOnly, bool playerCentered, TimeScope scope)
        : Id(std::move(id)), FriendsOnly(friendsOnly), PlayerCentered(playerCentered), Scope(scope) {}
    // For submitting a score: the scope and both flags keep their defaults, and UpdateLeaderboard
    // does not read them.
    GoogleLeaderboard(std::string id, std::int64_t score) : Id(std::move(id)), UserScore(score) {}
    // For the service's answer, whose rows are then added to Scores.
    GoogleLeaderboard(std::string id, std::string title, std::int64_t score, bool friendsOnly, bool playerCentered,
                      TimeScope scope)
        : Id(std::move(id)),
          Title(std::move(title)),
          FriendsOnly(friendsOnly),
          PlayerCentered(playerCentered),
          UserScore(score),
          Scope(scope) {}

    const std::string Id;
    const std::string Title;
    const bool FriendsOnly = false;
    const bool PlayerCentered = false;
    const std::int64_t UserScore = 0;
    const TimeScope Scope = TimeScope::Today;
    std::vector<GoogleLeaderboardScoreEntry> Scores;
};

namespace GoogleExtensions {
std::string GetAccessToken(const IGoogle& google);
}

} // namespace Tessaro::Social
