/*
 * Puts canned social services behind the Facebook, Game Center and Google interfaces. A shared
 * base template keeps their state in public fields, and a test writes the outcome it wants there,
 * above all into loginError. Login then runs SignIn, which derives the connected flag from that
 * error, raises the state event and calls back, all before it returns. SignOut goes the other way
 * in the same order. The queries read the fields directly, so a test can also set a state without
 * signing in.
 */
#pragma once

#include "engine/render/texture/texture.h"
#include "framework/social/facebook/i_facebook.h"
#include "framework/social/gamecenter/i_game_center.h"
#include "framework/social/google/i_google.h"

/// Social services that answer at once, as a test has set them to. What no link uses does nothing.
namespace Tessaro::Social {

// User and Friends override methods of Service, so Account has to be the type that the interface
// itself names in them; with another type the overrides do not compile.
template <class Service, class Account>
struct ScriptedService : Velder::Object, Service {
    bool IsConnected() const override { return connected; }
    bool IsConnecting() const override { return connecting; }
    // Does not look at connected: the account is there before a sign-in and stays after SignOut.
    // IsConnected is what tells whether someone is signed in.
    Velder::Ref<Account> User() const override { return user; }
    // Hands out the field itself, so a list that a caller still holds by reference becomes empty
    // when SignOut clears it.
    const std::vector<Velder::Ref<Account>>& Friends() const override { return friends; }

    void SignIn(const Base::ErrorDelegate& callback) {
        // Set before the event and the callback, so that both see the new state. An error in
        // loginError also ends a connection that was open before.
        connected = !loginError.HasError();
        this->StateChangeEvent.Raise();
        callback(loginError);
    }

    void SignOut(const Base::ErrorDelegate& callback) {
        connected = false;
        // The friends go but user and loginError stay, so a later SignIn ends as the last one did,
        // with no friends until the test adds them.
        friends.clear();
        this->StateChangeEvent.Raise();
        callback({});
    }

    bool connected = false;
    // Neither SignIn nor SignOut touches this flag, because a sign-in here has no middle state; a
    // test that needs one sets it by hand.
    bool connecting = false;
    Base::Error loginError;
    Velder::Ref<Account> user;
    std::vector<Velder::Ref<Account>> friends;
};

struct ScriptedFacebook final : ScriptedService<IFacebook, FacebookUser> {
    static constexpr int PhotoSize = 3;

    ScriptedFacebook() {
        user = Velder::Make<FacebookUser>("fb-me", "Me");
        user->AccessToken = "access";
    }

    void Login(Base::ErrorDelegate cbk, bool) override { SignIn(cbk); }
    void Logout(Base::ErrorDelegate cbk) override { SignOut(cbk); }
    void LoadPhoto(const std::string&, FacebookPhotoDelegate cbk) override {
        cbk(Velder::Make<Velder::Texture>(Velder::Picture(PhotoSize, PhotoSize)), {});
    }
    void SendAppRequest(const Velder::Ref<FacebookAppRequest>& req, FacebookAppRequestDelegate cbk) override {
        // The assignment is done before the call, so sentRequest already holds the request while
        // the callback runs.
        cbk(sentRequest = req, {});
    }

    // From here to SetApiVersion nothing changes state or calls its delegate; code that waits for
    // one of these answers would not get it.
    std::string GetFriendsIds(FacebookFriendFilterDelegate) const override { return {}; }
    void RefreshFriends(Base::ErrorDelegate) override {}
    void PostOnWall(const Velder::Ref<FacebookWallPost>&, FacebookWallPostDelegate) override {}
    void PostOnWallWithDialog(const Velder::Ref<FacebookWallPost>&, FacebookWallPostDelegate) override {}
    void QueryGraph(const Velder::Ref<FacebookGraphQuery>&, FacebookGraphQueryDelegate) override {}
    bool HasPermissions(const std::vector<std::string>&) const override { return false; }
    void AskForPermission(const std::string&, FacebookPermissionsDelegate) override {}
    void AskForPermissions(const std::vector<std::string>&, FacebookPermissionsDelegate) override {}
    std::string AppId() const override { return {}; }
    void SetAppId(const std::string&) override {}
    std::string ApiVersion() const override { return {}; }
    void SetApiVersion(const std::string&) override {}

    Velder::Ref<FacebookAppRequest> sentRequest;
};

struct ScriptedGameCenter final : ScriptedService<IGameCenter, GameCenterUser> {
    ScriptedGameCenter() { user = Velder::Make<GameCenterUser>("gc-me", "Me", "", GameCenterUser::AgeGroup::Adult); }

    // There is no Logout in this class, so a test that wants the player signed out calls the
    // base's SignOut or clears connected.
    void Login(Base::ErrorDelegate cbk) override { SignIn(cbk); }
    void LoadPhoto(const std::string&, std::uint32_t, GameCenterPhotoDelegate cbk) override { cbk("", {}); }

    std::vector<Velder::Ref<GameCenterAchievement>> Achievements() const override { return {}; }
    void UpdateAchievement(const Velder::Ref<GameCenterAchievement>&, GameCenterAchievementDelegate) override {}
    bool IsAchievementUpdating(const std::string&) const override { return false; }
    void ResetAchievements(Base::ErrorDelegate) override {}
    void ShowAchievementsUI() override {}
    void UpdateScore(const Velder::Ref<GameCenterScore>&, GameCenterScoreDelegate) override {}
    void ShowLeaderboardUI(const std::string&) override {}
};

struct ScriptedGoogle final : ScriptedService<IGoogle, GoogleUser> {
    ScriptedGoogle() { user = Velder::Make<GoogleUser>("gp-me", "Me"); }

    void Login(Base::ErrorDelegate cbk, bool) override { SignIn(cbk); }
    void Logout(Base::ErrorDelegate cbk) override { SignOut(cbk); }
    std::string AccessToken() const override { return "code"; }

    bool HasCancelledLogin() const override { return false; }
    Velder::Ref<Velder::Texture> GetUserPhoto(const std::string&) override { return nullptr; }
    // An optional without a value, which differs from an empty list: the caller has to check it
    // before reading.
    std::optional<std::vector<Velder::Ref<GoogleAchievement>>> Achievements() const override { return {}; }
    void UpdateAchievement(const Velder::Ref<GoogleAchievement>&, GoogleAchievementDelegate) override {}
    void ResetAchievement(const Velder::Ref<GoogleAchievement>&, GoogleAchievementDelegate) override {}
    void ShowAchievementsUI() override {}
    void LoadLeaderboard(const Velder::Ref<GoogleLeaderboard>&, std::uint32_t, GoogleLeaderboardDelegate) override {}
    void UpdateLeaderboard(const Velder::Ref<GoogleLeaderboard>&, GoogleLeaderboardDelegate) override {}
    void ShowLeaderboardsUI(const std::string&) override {}
    void IncrementEvent(const std::string&, std::uint32_t) override {}
};

} // namespace Tessaro::Social
