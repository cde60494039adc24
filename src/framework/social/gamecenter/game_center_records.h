/*
 * Holds the score and achievement records that callers pass to the update methods of IGameCenter
 * and get back in the callbacks. Fields are const apart from an achievement's Percent, so a
 * different score needs a new object.
 */
#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <string>

namespace Tessaro::Social {

/// A score to submit to one of Game Center's leaderboards.
class GameCenterScore final : public Velder::Object {
public:
    GameCenterScore(std::string category, std::int64_t value) : Category(std::move(category)), Value(value) {}

    Velder::Ref<GameCenterScore> Clone() const { return Velder::Make<GameCenterScore>(Category, Value); }
    std::string ToString() const;

    const std::string Category;
    const std::int64_t Value;
};

/// An achievement and how far the player has come with it.
class GameCenterAchievement final : public Velder::Object {
public:
    GameCenterAchievement(std::string id, float percent) : Id(std::move(id)), Percent(percent) {}
    // The unachieved text comes before the achieved one here, the reverse of the fields' order;
    // both are strings, so swapped arguments would still compile.
    GameCenterAchievement(std::string id, float percent, int points, bool hidden, std::string title, std::string noDesc,
                          std::string yesDesc)
        : Id(std::move(id)),
          Percent(percent),
          Points(points),
          Hidden(hidden),
          Title(std::move(title)),
          AchievedDescription(std::move(yesDesc)),
          UnachievedDescription(std::move(noDesc)) {}

    // Copies the current Percent too; later progress on one object does not reach the other.
    Velder::Ref<GameCenterAchievement> Clone() const { return Velder::Make<GameCenterAchievement>(*this); }
    // Percent counts up to 100, not to 1: 99.5 is still locked.
    bool IsUnlocked() const { return Percent >= 100; }
    std::string ToString() const;

    const std::string Id;
    float Percent = 0;
    const int Points = 0;
    const bool Hidden = false;
    const std::string Title;
    const std::string AchievedDescription;
    const std::string UnachievedDescription;
};

} // namespace Tessaro::Social
