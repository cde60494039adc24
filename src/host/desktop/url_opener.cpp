#include "host/desktop/url_opener.h"

#include "engine/core/debug.h"
#include "host/desktop/desktop.h"

#include <cctype>

using namespace Velder;

namespace Host {
namespace {

std::function<void(const std::string&)> urlHandler;

/// The desktop's link opener fails within a few hundredths of a second when no program takes the link; one that
/// found its program may wait for it, so it is not waited for longer.
constexpr std::chrono::milliseconds LinkOpenerWait{500};

/// Empty when there is none. Anything else could be taken for an option or for a local file.
std::string SchemeOf(const std::string& url) {
    const auto end = url.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.");
    const bool hasScheme =
        end != std::string::npos && url[end] == ':' && std::isalpha(static_cast<unsigned char>(url[0]));
    return hasScheme ? url.substr(0, end) : "";
}

} // namespace

void OpenUrl(const std::string& url) {
    // The URL itself stays out of the log: it may carry a token.
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        Debug::LogWarning("A link without a scheme cannot be opened");
    } else if (urlHandler) {
        urlHandler(url);
    } else if (!Desktop::Launch({"xdg-open", url}, LinkOpenerWait)) {
        Debug::LogWarning("There is no program to open the " + scheme + " link");
    }
}

void SetUrlHandler(std::function<void(const std::string&)> handler) {
    urlHandler = std::move(handler);
}

} // namespace Host
