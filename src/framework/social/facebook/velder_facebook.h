#pragma once

#include "framework/social/facebook/base_facebook.h"

#include <optional>

namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Utils {
class ICoroutineRunner;
}

namespace Tessaro::Social {

/// The player's Facebook account through the device's library: login with read permissions, the profile, friends,
/// dialogs, Graph queries and photos.
class VelderFacebook final : public BaseFacebook {
public:
    static constexpr std::uint32_t kMaxLoginRetries = 3;
    static constexpr const char* AppUsersValue = "app_users";
    static constexpr const char* AppNonUsersValue = "app_non_users";
    static constexpr std::uint32_t UserPhotoSize = 100;

    explicit VelderFacebook(Velder::Ref<Utils::ICoroutineRunner> runner);

    void Login(Base::ErrorDelegate cbk, bool withUi = true) override;
    void Logout(Base::ErrorDelegate cbk = {}) override;
    bool IsConnected() const override;
    bool IsConnecting() const override { return _connecting; }
    Velder::Ref<FacebookUser> User() const override { return _user; }
    const std::vector<Velder::Ref<FacebookUser>>& Friends() const override { return _friends; }
    /// Adds to the friends that are known.
    void RefreshFriends(Base::ErrorDelegate cbk = {}) override;
    void LoadPhoto(const std::string& userId, FacebookPhotoDelegate cbk) override;
    void SendAppRequest(const Velder::Ref<FacebookAppRequest>& req, FacebookAppRequestDelegate cbk = {}) override;
    void PostOnWallWithDialog(const Velder::Ref<FacebookWallPost>& pub, FacebookWallPostDelegate cbk = {}) override;
    void QueryGraph(const Velder::Ref<FacebookGraphQuery>& req, FacebookGraphQueryDelegate cbk) override;
    bool HasPermissions(const std::vector<std::string>& permissions) const override;
    /// Opens no dialog: says only whether the permissions are granted already.
    void AskForPermissions(const std::vector<std::string>& permissions, FacebookPermissionsDelegate cbk = {}) override;
    std::string AppId() const override;
    /// Throws: the library takes its id from the application.
    void SetAppId(const std::string& appId) override;
    std::string ApiVersion() const override;
    void SetApiVersion(const std::string& version) override;

    /// A user of the Graph's answer; none without an id or a name.
    static Velder::Ref<FacebookUser> ParseUser(const Velder::Ref<Attributes::AttrDic>& dic);

private:
    void LoginAfterInit(Base::ErrorDelegate cbk, bool withUi);
    void LoginWithSdk(Base::ErrorDelegate cbk, bool withUi);
    void OnSdkLogin(Base::ErrorDelegate cbk, const Base::Error& error);
    void QueryProfile(Base::ErrorDelegate cbk);
    void OnProfile(Base::ErrorDelegate cbk, const std::string& rawResult);
    void QueryFriends(const std::string& path, Base::ErrorDelegate cbk);
    void EndLogin(const Base::ErrorDelegate& cbk, const Base::Error& error);
    void Download(const std::string& url, FacebookPhotoDelegate cbk);

    bool _connecting = false;
    Velder::Ref<FacebookUser> _user;
    std::uint32_t _loginRetries = 0;
    std::vector<Velder::Ref<FacebookUser>> _friends;
    std::optional<std::vector<std::string>> _userPermissions;
    Velder::Ref<Utils::ICoroutineRunner> _runner;
};

} // namespace Tessaro::Social
