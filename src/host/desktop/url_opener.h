#pragma once

#include <functional>
#include <string>

namespace Host {

/// Hands the URL to the desktop, without a shell. A text that does not begin with a scheme is refused with a warning.
void OpenUrl(const std::string& url);

/// Sends opened URLs to the handler in place of the desktop. An empty handler restores the desktop.
void SetUrlHandler(std::function<void(const std::string& url)> handler);

} // namespace Host
