/*
 * Declares a stream client that owns its native client and a list of open streams. One routine
 * serves the whole list and exists only while there is something in it, so an idle client costs no
 * frame time.
 */
#pragma once

#include "engine/scene/routine.h"
#include "framework/backend/http/i_http_stream_client.h"

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Utils {
class ICoroutineRunner;
}

namespace Tessaro::Network {

class Curl;
class CurlHttpStream;

/// Opens streams on a native client of its own and advances all of them every frame.
class CurlHttpStreamClient final : public Velder::Object, public IHttpStreamClient {
public:
    static constexpr int WillGoBackgroundEventPriority = -1000;

    CurlHttpStreamClient(Velder::Weak<Utils::ICoroutineRunner> runner, Velder::Weak<AppEvents::IAppEvents> appEvents);

    Velder::Ref<IHttpStream> Connect(const Velder::Ref<HttpRequest>& request,
                                     HttpStreamClosedDelegate onClosed = {}) override;
    void SetupHttpRequest(const Velder::Ref<HttpRequest>& request) { _requestSetup.Raise(request); }
    HttpRequestEvent& RequestSetup() override { return _requestSetup; }
    void SetConfig(const std::string& config) override;
    void SetVerbose(bool verbose);
    /// The version of the native module.
    std::string Info() const;
    /// Cancels the open streams.
    void Dispose() override;

    // Holds a stream from Connect until the first pass that finds it inactive, or until Dispose.
    std::vector<Velder::Ref<CurlHttpStream>> Running;

private:
    Velder::Routine Update();
    void UpdateStreams();
    void OnWillGoBackground();
    void OnWasOnBackground();

    // The runner and the events are held weakly, so this client does not keep them alive; Dispose
    // checks each before it uses it.
    Velder::Weak<Utils::ICoroutineRunner> _runner;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Ref<Curl> _curl;
    // Set while the update routine is in progress and empty otherwise, which is how Connect knows
    // whether to start one.
    Velder::Routine _routine;
    HttpRequestEvent _requestSetup;
};

} // namespace Tessaro::Network
