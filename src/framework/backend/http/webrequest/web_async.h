#pragma once

#include "engine/scene/routine.h"
#include "host/transfer/web_request.h"

#include <array>

namespace Tessaro::Network {

/// The steps of a platform web request as routines. The platform's worker thread only reports progress, which the
/// routines collect once a frame: these fields belong to the main thread.
class WebAsync final : public Velder::Object {
public:
    /// The time-out is in seconds. The request must outlive this object.
    WebAsync(Host::WebRequest& request, float timeout);

    Velder::Routine PostData(std::vector<std::uint8_t> body);
    Velder::Routine GetResponse();
    Velder::Routine GetResponseText();

    bool IsResponseTimeOut = false;
    bool IsResponseCompleted = false;
    std::optional<Host::WebResponse> WebResponse;
    std::optional<std::string> ErrorMessage;
    std::vector<std::uint8_t> ResponseBody;

private:
    void BeginOnce(std::span<const std::uint8_t> body);
    void ReadWhatHasArrived();

    Host::WebRequest& _request;
    bool _begun = false;
    std::array<std::uint8_t, 1024> BufferRead{};
};

} // namespace Tessaro::Network
