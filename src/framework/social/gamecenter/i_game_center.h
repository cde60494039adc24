/*
 * Declares the interface through which the game signs in to Game Center, reads the player, friends
 * and achievements, and sends progress and scores. Requests report their result and an error
 * through a callback, while the getters return directly. Implementations raise the shared
 * StateChangeEvent themselves, as the simulated one does at the end of Login.
 */
#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/social/gamecenter/game_center_user.h"

namespace Tessaro::Social {

// The declarations are enough for the signatures below; code that opens these records includes
// game_center_records.h.
class GameCenterAchievement;
class GameCenterScore;

using GameCenterScoreDelegate = Velder::Callback<const Velder::Ref<GameCenterScore>&, const Base::Error&>;
using GameCenterAchievementDelegate = Velder::Callback<const Velder::Ref<GameCenterAchievement>&, const Base::Error&>;
/// Gets the path of the stored photo.
using GameCenterPhotoDelegate = Velder::Callback<const std::string&, const Base::Error&>;

namespace GameCenterErrors {
inline constexpr int LoginCancelled = 2;
}

/// The game's one way to Game Center.
class IGameCenter {
public:
    virtual ~IGameCenter() = default;

    virtual void Login(Base::ErrorDelegate cbk = {}) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsConnecting() const = 0;
    virtual Velder::Ref<GameCenterUser> User() const = 0;
    // A reference to the implementation's own list: copy it to keep it beyond later changes.
    virtual const std::vector<Velder::Ref<GameCenterUser>>& Friends() const = 0;
    virtual void LoadPhoto(const std::string& playerId, std::uint32_t size, GameCenterPhotoDelegate cbk) = 0;

    // The vector is the caller's own, but its Refs still point to shared achievements.
    virtual std::vector<Velder::Ref<GameCenterAchievement>> Achievements() const = 0;
    virtual void UpdateAchievement(const Velder::Ref<GameCenterAchievement>& achievement,
                                   GameCenterAchievementDelegate cbk = {}) = 0;
    virtual bool IsAchievementUpdating(const std::string& achiId) const = 0;
    virtual void ResetAchievements(Base::ErrorDelegate cbk = {}) = 0;
    virtual void ShowAchievementsUI() = 0;

    virtual void UpdateScore(const Velder::Ref<GameCenterScore>& score, GameCenterScoreDelegate cbk = {}) = 0;
    virtual void ShowLeaderboardUI(const std::string& id = {}) = 0;

    Velder::Event<> StateChangeEvent;
};

} // namespace Tessaro::Social
