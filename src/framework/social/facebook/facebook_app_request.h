#pragma once

#include "framework/social/facebook/facebook_request.h"

namespace Tessaro::Social {

/// An invitation or a message that the player sends through Facebook's dialog.
class FacebookAppRequest final : public FacebookRequest {
public:
    explicit FacebookAppRequest(std::string message = {}) : Message(std::move(message)) {}

    /// The recipients' Facebook ids.
    std::vector<std::string> To;
    std::string Message;
    std::string Title;
    bool FrictionLess = false;
};

} // namespace Tessaro::Social
