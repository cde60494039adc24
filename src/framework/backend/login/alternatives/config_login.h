#pragma once

#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/alternatives/sessionless_login.h"

namespace Tessaro::Login {

/// For prototypes: downloads the bare configuration and hands it to the game as if it were a login answer's data.
class ConfigLogin final : public SessionlessLogin {
public:
    ConfigLogin(Velder::Weak<Network::IHttpClient> client, const std::string& baseUrl)
        : SessionlessLogin(baseUrl), _client(std::move(client)) {}

    void Login(Base::ErrorDelegate callback = {}) override;

private:
    Base::Error ReadAnswer(const Network::HttpResponse& response);
    void AnnounceConfiguration(const Network::HttpResponse& response);

    Velder::Weak<Network::IHttpClient> _client;
};

} // namespace Tessaro::Login
