#pragma once

#include "engine/core/event.h"
#include "framework/backend/login/errors/error_type.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/login/links/i_link.h"
#include "framework/backend/login/new_user_stream_listeners.h"

namespace Tessaro::Attributes {
class Attr;
}

namespace Tessaro::Login {

/// Answers a link conflict.
using ConfirmBackLinkDelegate = Velder::Delegate<void(LinkConfirmDecision)>;
/// The dictionary holds "signature" for support and, where known, "http_code", "data" and "provider_type".
using LoginErrorEvent = Velder::Event<ErrorType, const Base::Error&, const Velder::Ref<Attributes::AttrDic>&>;

/// Logs the player in and hands the game its data.
class ILogin : public ILoginData, public virtual IDisposable {
public:
    /// Calls back once, unless another login is started before the answer comes.
    virtual void Login(Base::ErrorDelegate callback = {}) = 0;
    /// Forgets the device's user id, so that the next login makes a new account.
    virtual void ClearStoredUser() = 0;
    /// Forgets the session.
    virtual void ClearUser() = 0;
    /// An empty address logs in without a backend.
    virtual void SetBaseUrl(const std::string& url) = 0;

    virtual void AddLink(const Velder::Ref<ILink>& link) = 0;
    /// Signs in the links of mode `Normal`, one after another.
    virtual void LoginLinks(Base::ErrorDelegate callback = {}) = 0;
    virtual void LoginLink(const Velder::Ref<ILink>& link, Base::ErrorDelegate callback = {}) = 0;

    /// The login request, just before it is sent.
    Velder::Event<const Velder::Ref<Network::HttpRequest>&> HttpRequestEvent;
    NewUserStreamListeners NewUserStreamEvent;
    /// The game data, unless it was streamed, and whether the backend gave the device another user id.
    Velder::Event<const Velder::Ref<Attributes::Attr>&, bool> NewUserEvent;
    Velder::Event<bool> NewUserChangeEvent;
    Velder::Event<const Velder::Ref<Attributes::Attr>&> NewGenericDataEvent;

    Velder::Event<const Velder::Ref<ILink>&> NewLinkBeforeFriendsEvent;
    Velder::Event<const Velder::Ref<ILink>&> NewLinkAfterFriendsEvent;
    Velder::Event<const Velder::Ref<ILink>&, LinkConfirmType, const Velder::Ref<Attributes::Attr>&,
                  ConfirmBackLinkDelegate>
        ConfirmLinkEvent;
    /// A link has moved the device to another user, and the game is about to start again.
    Velder::Event<> RestartEvent;

    LoginErrorEvent ErrorEvent;
    LoginErrorEvent LinkErrorEvent;
};

} // namespace Tessaro::Login
