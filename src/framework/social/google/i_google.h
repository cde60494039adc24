#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/social/google/google_user.h"

#include <optional>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::Social {

class GoogleAchievement;
class GoogleLeaderboard;

using GoogleAchievementDelegate = Velder::Callback<const Velder::Ref<GoogleAchievement>&, const Base::Error&>;
using GoogleLeaderboardDelegate = Velder::Callback<const Velder::Ref<GoogleLeaderboard>&, const Base::Error&>;

/// The game's one way to Google Play Games.
class IGoogle {
public:
    virtual ~IGoogle() = default;

    virtual void Login(Base::ErrorDelegate cbk, bool silent = false) = 0;
    virtual void Logout(Base::ErrorDelegate cbk = {}) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsConnecting() const = 0;
    virtual bool HasCancelledLogin() const = 0;
    /// The server authorisation code of the last sign-in.
    virtual std::string AccessToken() const = 0;
    /// The signed-in player, or none.
    virtual Velder::Ref<GoogleUser> User() const = 0;
    /// Empty until they are loaded.
    virtual const std::vector<Velder::Ref<GoogleUser>>& Friends() const = 0;
    virtual Velder::Ref<Velder::Texture> GetUserPhoto(const std::string& userID) = 0;

    /// None when the service has no list of them.
    virtual std::optional<std::vector<Velder::Ref<GoogleAchievement>>> Achievements() const = 0;
    virtual void UpdateAchievement(const Velder::Ref<GoogleAchievement>& achievement,
                                   GoogleAchievementDelegate cbk = {}) = 0;
    virtual void ResetAchievement(const Velder::Ref<GoogleAchievement>& achi, GoogleAchievementDelegate cbk = {}) = 0;
    virtual void ShowAchievementsUI() = 0;

    virtual void LoadLeaderboard(const Velder::Ref<GoogleLeaderboard>& ldb, std::uint32_t rowCount,
                                 GoogleLeaderboardDelegate cbk) = 0;
    virtual void UpdateLeaderboard(const Velder::Ref<GoogleLeaderboard>& ldb, GoogleLeaderboardDelegate cbk = {}) = 0;
    virtual void ShowLeaderboardsUI(const std::string& id = {}) = 0;

    virtual void IncrementEvent(const std::string& id, std::uint32_t quantity = 1) = 0;

    Velder::Event<> StateChangeEvent;
    /// Where the player's statistics are reported.
    Velder::Callback<const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate> TrackEvent;
};

} // namespace Tessaro::Social
