#pragma once

#include "framework/backend/login/links/link_info.h"

namespace Tessaro::Attributes {
class Attr;
}
namespace Tessaro::Network {
class HttpResponse;
}

namespace Tessaro::Login {

class TessaroLogin;

/// The login's social links: signs them in, tells the backend of new accounts, and has the player settle the
/// conflicts, one at a time.
class AccountLinks final : public Velder::Object {
public:
    explicit AccountLinks(Velder::Weak<TessaroLogin> login) : _login(std::move(login)) {}

    void Add(const Velder::Ref<ILink>& link);
    bool Remove(const Velder::Ref<ILink>& link);
    void Clear();
    std::vector<Velder::Ref<ILink>> All() const;
    std::vector<UserMapping> FriendMappings() const;

    /// A link that fails is notified and passed over; the callback hears only of the player's photo.
    void SignInAll(LinkInfo::Filter filter, const Base::ErrorDelegate& callback);
    void SignInOne(const Velder::Ref<ILink>& link, const Base::ErrorDelegate& callback);

    void Confirm(const std::string& token, LinkConfirmDecision decision, const Base::ErrorDelegate& callback);
    void ClearPendingConfirms() { _pendingConfirms.clear(); }

private:
    using Info = Velder::Ref<LinkInfo>;

    /// What the backend's answer to "change" comes to.
    struct UserChange {
        Base::Error error;
        bool restart = false;
    };

    Info Find(const Velder::Ref<ILink>& link) const;
    Info NextAfter(const Info& current, LinkInfo::Filter filter) const;
    /// No record ends the chain.
    void SignInFrom(const Info& info, LinkInfo::Filter filter, const Base::ErrorDelegate& callback);
    void FinishSignIn(const Base::ErrorDelegate& callback);

    void OnStateChanged(const Info& info, LinkState state);
    void Report(const Info& info);
    void OnReportAnswer(const Info& info, const Network::HttpResponse& response);
    void Refresh(const Info& info, bool updateFriends);

    void ShowConfirm(const Info& info, const Velder::Ref<Attributes::Attr>& data);
    void OnConfirmSettled(const Info& info);
    void OnConfirmAnswer(const Info& info, LinkConfirmDecision decision, const Network::HttpResponse& response,
                         const Base::ErrorDelegate& callback);
    UserChange ChangeUser(const Network::HttpResponse& response, int changeCode);

    Velder::Weak<TessaroLogin> _login;
    std::vector<Info> _links;
    /// The first is the one being shown.
    std::vector<Info> _pendingConfirms;
};

} // namespace Tessaro::Login
