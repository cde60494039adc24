#include "host/desktop/url_opener.h"

#include "engine/core/debug.h"
#include "host/desktop/desktop.h"
#include "host/dialog/dialog_text.h"
#include "host/dialog/dialogs.h"
#include "host/machine/user_locale.h"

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

namespace Words {
constexpr DialogText Title{"No program opens this link", "Ningún programa abre este enlace"};
constexpr DialogText WebPage{"This computer has no program for web pages. The page is at",
                             "Este ordenador no tiene ningún programa para páginas web. La página está en"};
constexpr DialogText OtherLink{"This computer has no program for links of this kind.",
                               "Este ordenador no tiene ningún programa para enlaces de este tipo."};
constexpr DialogText Close{"Close", "Cerrar"};
} // namespace Words

/// On a phone a link always opens; a desktop without a browser would otherwise leave the player tapping in vain. A
/// web page's address is shown, so that it can be opened elsewhere, but without its query and fragment, which may
/// carry a token.
void SayThatNothingOpens(const std::string& url, const std::string& scheme) {
    Debug::LogWarning("There is no program to open the " + scheme + " link");
    if (!Desktop::IsEnabled()) {
        return;
    }
    const std::string language = UserLocale::LanguageCode();
    const bool web = scheme == "http" || scheme == "https";
    const std::string message = web ? Words::WebPage.In(language) + "\n" + url.substr(0, url.find_first_of("?#"))
                                    : Words::OtherLink.In(language);
    Dialogs::Show({Words::Title.In(language), message, {Words::Close.In(language)}, false, true}, {});
}

} // namespace

void OpenUrl(const std::string& url) {
    // The URL itself stays out of the log: it may carry a token.
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        Debug::LogWarning("A link without a scheme cannot be opened");
    } else if (urlHandler) {
        urlHandler(url);
    } else if (!Desktop::Launch({"xdg-open", url}, LinkOpenerWait,
                                Delegate<void()>::Unowned([url, scheme] { SayThatNothingOpens(url, scheme); }))) {
        SayThatNothingOpens(url, scheme);
    }
}

void SetUrlHandler(std::function<void(const std::string&)> handler) {
    urlHandler = std::move(handler);
}

} // namespace Host
