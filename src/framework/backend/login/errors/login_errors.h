#pragma once

#include "framework/backend/login/errors/error_type.h"
#include "framework/core/base/error.h"

namespace Tessaro::Attributes {
class AttrDic;
}
namespace Tessaro::Network {
class HttpResponse;
}

namespace Tessaro::Login {

class TessaroLogin;

/// Turns the backend's answers into typed errors, and reports each to the login's events and to analytics.
/// Every check notifies the error that it finds and returns it.
class LoginErrors final : public Velder::Object {
public:
    static constexpr const char* UpgradeMessage = "The game needs to be upgraded.";
    /// The seconds for which an error code that repeats is not tracked again.
    static constexpr int TrackErrorMinElapsedTime = 60;

    explicit LoginErrors(Velder::Weak<TessaroLogin> login) : _login(std::move(login)) {}

    static Base::Error FromException(const std::exception& failure);

    Base::Error CheckLogin(const Network::HttpResponse& response);
    Base::Error CheckLink(const Network::HttpResponse& response);
    /// `type` is for the failures that have no type of their own.
    Base::Error CheckResponse(const Network::HttpResponse& response, ErrorType type);

    /// Signs the error for support, tracks it and raises the login's error event (the link error event for a link
    /// error). Gives the error back, so that a failing path can end by returning it.
    Base::Error Notify(ErrorType type, Base::Error error, Velder::Ref<Attributes::AttrDic> data = nullptr);

private:
    Base::Error NotifyAnswer(ErrorType type, Base::Error error, const Network::HttpResponse& response);
    void LoadGenericData(const Network::HttpResponse& response);
    void LoadForcedUpgrade(const Network::HttpResponse& response);
    std::string Signature(ErrorType type, const Attributes::AttrDic& data) const;
    void Track(ErrorType type, const Base::Error& error, const Attributes::AttrDic& data);

    Velder::Weak<TessaroLogin> _login;
    std::optional<int> _lastTrackedCode;
    std::int64_t _lastTrackedTimestamp = 0;
};

} // namespace Tessaro::Login
