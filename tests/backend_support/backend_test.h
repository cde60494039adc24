#pragma once

#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/native/curl_http_client.h"
#include "framework/device/appevents/platform/base_app_events.h"
#include "server/server.h"
#include "support/engine_test.h"

namespace Testing {

/// Application events whose launch source a test can set. They also run routines.
class TestAppEvents final : public Tessaro::AppEvents::BaseAppEvents {
public:
    using BaseAppEvents::SetSource;
};

/// The real HTTP client and the real local server, on one simulated clock.
class BackendTest : public EngineTest {
protected:
    /// The server's configuration and the state of its new players.
    static constexpr const char* Configuration = R"({"globals":{"MAX_LIVES":5}})";
    static constexpr const char* NewPlayer = R"({"level":0})";
    static constexpr const char* SupportToken = "support-token";

    BackendTest();
    ~BackendTest() override;

    /// Runs frames until no request is left, the ones that answers lead to included.
    void Settle();
    /// Runs that much game time without waiting for answers.
    void RunUnanswered(float seconds);

    LocalServer::Server server;
    Velder::Ref<TestAppEvents> appEvents;
    Velder::Ref<Tessaro::Network::CurlHttpClient> client;
    /// For the test's own delegates.
    Velder::Object owner;
};

} // namespace Testing
