/*
 * Plays a signed-in Game Center player without contacting any service: what is asked is answered
 * inside the call itself. Login sets the connected flag, which nothing clears again, and the
 * update methods hand the caller's own record back with an empty error and store nothing. The
 * friend and achievement lists are therefore empty for the object's whole life.
 */
#pragma once

#include "framework/social/gamecenter/i_game_center.h"

namespace Tessaro::Social {

/// A signed-in player of Game Center, simulated on the device without asking anyone.
class EmptyGameCenter : public Velder::Object, public IGameCenter {
public:
    // The name becomes the user's id; alias and display name stay empty and the age group Unknown.
    explicit EmptyGameCenter(const std::string& userName = "test");

    void Login(Base::ErrorDelegate cbk = {}) override;
    bool IsConnected() const override { return _isConnected; }
    // Login finishes within its own call, so there is no waiting state to report.
    bool IsConnecting() const override { return false; }
    // Set by the constructor, so there is a user even before Login.
    Velder::Ref<GameCenterUser> User() const override { return _user; }
    const std::vector<Velder::Ref<GameCenterUser>>& Friends() const override { return _friends; }
    void LoadPhoto(const std::string& playerId, std::uint32_t size, GameCenterPhotoDelegate cbk) override;

    std::vector<Velder::Ref<GameCenterAchievement>> Achievements() const override { return _achievements; }
    void UpdateAchievement(const Velder::Ref<GameCenterAchievement>& achievement,
                           GameCenterAchievementDelegate cbk = {}) override;
    bool IsAchievementUpdating(const std::string&) const override { return false; }
    void ResetAchievements(Base::ErrorDelegate cbk = {}) override;
    void ShowAchievementsUI() override {}

    void UpdateScore(const Velder::Ref<GameCenterScore>& score, GameCenterScoreDelegate cbk = {}) override;
    void ShowLeaderboardUI(const std::string& = {}) override {}

private:
    bool _isConnected = false;
    Velder::Ref<GameCenterUser> _user;
    std::vector<Velder::Ref<GameCenterUser>> _friends;
    std::vector<Velder::Ref<GameCenterAchievement>> _achievements;
};

/// The same on iOS, where the system would sign the player in.
class IosGameCenter final : public EmptyGameCenter {
public:
    IosGameCenter() : EmptyGameCenter("test") {}
};

} // namespace Tessaro::Social
