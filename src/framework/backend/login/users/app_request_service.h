#pragma once

#include "framework/core/base/error.h"

#include <vector>

namespace Tessaro::Network {
class HttpResponse;
}

namespace Tessaro::Login {

class AppRequest;
class TessaroLogin;

using AppRequestDelegate = Velder::Delegate<void(const std::vector<Velder::Ref<AppRequest>>&, const Base::Error&)>;

/// Sends, reads and deletes the player's app requests.
class AppRequestService final : public Velder::Object {
public:
    explicit AppRequestService(Velder::Weak<TessaroLogin> login) : _login(std::move(login)) {}

    /// Once the backend has the request, each link tells the recipients; the first that fails ends it.
    void Send(const Velder::Ref<AppRequest>& appRequest, const Base::ErrorDelegate& callback);
    void GetReceived(const AppRequestDelegate& callback);
    void Delete(const std::vector<std::string>& ids, const Base::ErrorDelegate& callback);

private:
    void NotifyRecipients(const Velder::Ref<AppRequest>& appRequest, const Base::ErrorDelegate& callback);
    void OnReceived(const Network::HttpResponse& response, const AppRequestDelegate& callback);

    Velder::Weak<TessaroLogin> _login;
};

} // namespace Tessaro::Login
