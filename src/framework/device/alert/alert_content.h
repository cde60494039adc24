#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Alert {

/// What an alert has been asked to show.
struct AlertContent {
    std::optional<std::string> Message;
    std::optional<std::string> Title;
    std::optional<std::string> Signature;
    std::vector<std::string> Buttons;
    bool Input = false;
};

} // namespace Tessaro::Alert
