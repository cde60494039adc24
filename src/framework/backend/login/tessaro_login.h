#pragma once

#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login.h"
#include "framework/backend/login/identity/login_identity.h"
#include "framework/backend/login/links/account_links.h"
#include "framework/backend/login/users/app_request_service.h"
#include "framework/backend/login/users/user_directory.h"

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Hardware {
class IDeviceInfo;
}
namespace Tessaro::Locale {
class ILocalizationManager;
}
namespace Tessaro::Restart {
class IRestarter;
}
namespace Tessaro::ServerSync {
class ICommandQueue;
}

namespace Tessaro::Login {

class LoginErrors;

/// The login to the game's backend. It makes the login call itself, and is the front of the helpers that look after
/// account links, other users and app requests. It works without any of the collaborators in its public fields.
class TessaroLogin final : public Velder::Object, public ILogin {
public:
    struct LoginConfig {
        std::string BaseUrl;
        /// How often a rejected identity that has never registered is replaced.
        int SecurityTokenErrors = 5;
        /// How often a recoverable failure is retried.
        int ConnectivityErrors = 0;
        bool EnableOnLinkConfirm = false;
    };

    using TrackEventDelegate =
        Velder::Delegate<void(const std::string&, const Velder::Ref<Attributes::AttrDic>&, Base::ErrorDelegate)>;

    static constexpr int LooseToLinkedError = 264;
    static constexpr int LinkedToLooseError = 265;
    static constexpr int LinkedToSameError = 266;
    static constexpr int LinkedToLinkedError = 267;
    static constexpr int ForceUpgradeError = 285;
    static constexpr int NotSupportedDeviceError = 478;
    static constexpr int RootedDeviceError = 479;
    static constexpr int InvalidSecurityTokenError = 480;
    static constexpr int InvalidSessionError = 482;
    static constexpr int InvalidLinkDataError = 483;
    static constexpr int InvalidProviderTokenError = 484;
    static constexpr int InvalidPrivilegeTokenError = 486;
    static constexpr int MaintenanceMode = 503;

    static constexpr float DefaultTimeout = 120;
    static constexpr float DefaultActivityTimeout = 15;
    static constexpr std::uint32_t DefaultUserMappingsBlock = 50;

    /// Throws for a base URL that is not absolute.
    TessaroLogin(Velder::Ref<Network::IHttpClient> client, LoginConfig config);

    void Login(Base::ErrorDelegate callback = {}) override;
    void ClearStoredUser() override { _identity.ClearUser(); }
    void ClearUser() override;
    void SetBaseUrl(const std::string& url) override;
    void Dispose() override;

    Velder::Ref<LocalUser> User() const override { return _user; }
    const UserList& Friends() const override { return _users->Friends(); }
    std::uint64_t UserId() override { return _identity.UserId(); }
    std::string SecurityToken() override { return _identity.SecurityToken(); }
    std::string SessionId() const override { return _user ? _user->SessionId : ""; }
    std::string PrivilegeToken() const override { return _privilegeToken; }
    Velder::Ref<GenericData> Data() const override { return _data; }
    std::string BaseUrl() const override { return _baseUrl; }
    bool IsReadOnly() const override { return ImpersonatedUserId() != 0; }
    void SetupHttpRequest(const Velder::Ref<Network::HttpRequest>& request, const std::string& uri) override;

    bool IsLogged() const { return _user && _user->Id != 0; }
    std::uint64_t ImpersonatedUserId() const { return _identity.ImpersonatedUserId; }
    void SetSecurityToken(const std::optional<std::string>& token) { _identity.SetSecurityToken(token); }
    void SetStorage(Velder::Weak<Attributes::IAttrStorage> storage) { _identity.SetStorage(std::move(storage)); }

    /// Kept for debug menus; no request carries them.
    const std::string& GetForcedErrorCode() const { return _forcedErrorCode; }
    void SetForcedErrorCode(std::string code) { _forcedErrorCode = std::move(code); }
    const std::string& GetForcedErrorType() const { return _forcedErrorType; }
    void SetForcedErrorType(std::string type) { _forcedErrorType = std::move(type); }

    void AddLink(const Velder::Ref<ILink>& link) override { _links->Add(link); }
    bool RemoveLink(const Velder::Ref<ILink>& link) { return _links->Remove(link); }
    void LoginLinks(Base::ErrorDelegate callback = {}) override {
        _links->SignInAll(LinkInfo::Filter::Normal, callback);
    }
    void LoginLink(const Velder::Ref<ILink>& link, Base::ErrorDelegate callback = {}) override {
        _links->SignInOne(link, callback);
    }
    void ConfirmLink(const std::string& linkToken, LinkConfirmDecision decision, Base::ErrorDelegate callback = {}) {
        _links->Confirm(linkToken, decision, callback);
    }

    void UpdateFriends(UsersDelegate callback = {}) { UpdateFriends(_links->FriendMappings(), callback); }
    void UpdateFriends(std::vector<UserMapping> mappings, UsersDelegate callback) {
        _users->UpdateFriends(std::move(mappings), callback);
    }
    void GetUsersById(const std::vector<std::uint64_t>& ids, UsersDelegate callback = {}) {
        GetUsersById(ids, 0, callback);
    }
    void GetUsersById(const std::vector<std::uint64_t>& ids, std::uint32_t photoSize, UsersDelegate callback) {
        _users->GetById(ids, photoSize, callback);
    }
    void GetUsersPhotosById(const std::vector<std::uint64_t>& ids, std::uint32_t photoSize,
                            UsersDelegate callback = {}) {
        GetUsersById(ids, photoSize, callback);
    }
    void GetUsersPhotos(UserList users, std::uint32_t photoSize, UsersDelegate callback = {}) {
        _users->GetPhotos(std::move(users), photoSize, callback);
    }
    void GetUsersPhotosByTempId(const std::vector<std::string>& userIds, std::uint32_t photoSize,
                                UsersDelegate callback = {});
    /// These three append what they find.
    void GetCachedUsersById(const std::vector<std::uint64_t>& ids, UserList& users) const;
    void GetCachedUsersByTempId(const std::vector<std::string>& userIds, UserList& users) const;
    void GetFriendsByTempId(const std::vector<std::string>& userIds, UserList& users) const;
    void ClearUsersCache() { _users->ClearCache(); }

    void SendAppRequest(const Velder::Ref<AppRequest>& request, Base::ErrorDelegate callback = {}) {
        _appRequests->Send(request, callback);
    }
    void GetReceivedAppRequests(AppRequestDelegate callback = {}) { _appRequests->GetReceived(callback); }
    void DeleteAppRequest(const std::vector<std::string>& ids, Base::ErrorDelegate callback = {}) {
        _appRequests->Delete(ids, callback);
    }

    Velder::Weak<Hardware::IDeviceInfo> DeviceInfo;
    Velder::Weak<Tessaro::AppEvents::IAppEvents> AppEvents;
    Velder::Weak<Locale::ILocalizationManager> Localization;
    Velder::Weak<Restart::IRestarter> Restarter;
    Velder::Weak<ServerSync::ICommandQueue> CommandQueue;
    TrackEventDelegate TrackEvent;
    /// The only backends that a support link may switch to.
    std::vector<std::string> EnvironmentUrls;

    float Timeout = DefaultTimeout;
    float ActivityTimeout = DefaultActivityTimeout;
    bool AutoUpdateFriends = true;
    /// 0 fetches no photos.
    std::uint32_t AutoUpdateFriendsPhotosSize = 0;
    /// The most ids that one request looks up; 0 sets no limit.
    std::uint32_t UserMappingsBlock = DefaultUserMappingsBlock;

private:
    friend class AccountLinks;
    friend class AppRequestService;
    friend class LoginAnswerReader;
    friend class LoginErrors;
    friend class UserDirectory;

    bool HasBackend() const { return !_baseUrl.empty(); }
    Velder::Ref<Network::HttpRequest> NewRequest(const std::string& uri);
    void Address(Network::HttpRequest& request, const std::string& uri);

    void Attempt(const Base::ErrorDelegate& callback, int lastErrorCode);
    Base::Error CheckRetryBudgets(int lastErrorCode);
    void ResetRetryBudgets();
    /// Returns whether a retry was left.
    bool SpendConnectivityRetry();
    Velder::Ref<Network::HttpRequest> NewLoginRequest();
    void SendLoginRequest(const Base::ErrorDelegate& callback);
    void OnLoginAnswer(Network::HttpResponse& response, const Base::ErrorDelegate& callback);
    void TrackLogin(const Network::HttpResponse& response) const;
    void Finish(const Base::Error& error, const Base::ErrorDelegate& callback);

    void LoadGenericData(Velder::Ref<Attributes::Attr> data);
    void LoadGenericData(Attributes::IStreamReader& reader);

    void ApplySupportLink();
    void EndSupportSession();
    void RestartAsOtherUser();

    LoginConfig _config;
    std::string _baseUrl;
    int _securityTokenRetries = 0;
    int _connectivityRetries = 0;
    Velder::Ref<Network::IHttpClient> _client;
    Velder::Ref<Network::IHttpConnection> _loginConnection;
    /// Counts the login requests, so that an answer can tell whether it is still wanted.
    unsigned _loginNumber = 0;

    LoginIdentity _identity;
    Velder::Ref<LocalUser> _user;
    Velder::Ref<GenericData> _data;
    std::string _privilegeToken;
    std::string _refusedSupportLink;
    /// The conflict whose answer moved this device to another user, until a login has told the backend.
    std::optional<int> _linkChangeCode;
    std::string _forcedErrorCode;
    std::string _forcedErrorType;

    Velder::Ref<LoginErrors> _errors;
    Velder::Ref<AccountLinks> _links;
    Velder::Ref<UserDirectory> _users;
    Velder::Ref<AppRequestService> _appRequests;
};

} // namespace Tessaro::Login
