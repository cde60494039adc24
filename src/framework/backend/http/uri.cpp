/*
 * Splits a text into the part up to the path, the query and the fragment, and joins them again on
 * output. Reading trims and escapes the text first, then cuts from the back, and only what is left
 * is checked for being an absolute URI.
 */
#include "framework/backend/http/uri.h"

#include "engine/core/exception.h"
#include "engine/core/text/strings.h"
#include "framework/data/query/percent_encoding.h"
#include "host/transfer/uri_syntax.h"

namespace Tessaro::Network {
namespace {

// The percent sign is among them, so escapes already in the text are not escaped a second time.
constexpr std::string_view Allowed = "-._~:/?#[]@!$&'()*+,;=%";

/// Cuts the text at the separator and returns what stood behind it.
std::string CutOff(std::string& text, char separator) {
    const std::size_t position = text.find(separator);
    if (position == std::string::npos) {
        return {};
    }
    std::string rest = text.substr(position + 1);
    text.resize(position);
    return rest;
}

} // namespace

Uri::Uri(std::string_view text) {
    std::optional<Uri> parsed = TryParse(text);
    if (!parsed) {
        throw Velder::FormatException("The text is not an absolute URI.");
    }
    *this = std::move(*parsed);
}

std::optional<Uri> Uri::TryParse(std::string_view text) {
    Uri uri;
    uri._upToPath = Attributes::PercentEncoding::Encode(Velder::Strings::Trim(text), Allowed);
    // The fragment has to go first, since it may contain a question mark: "a#b?c" has the fragment
    // "b?c" and no query.
    uri._fragment = CutOff(uri._upToPath, '#');
    uri._query = CutOff(uri._upToPath, '?');
    if (!Host::IsAbsoluteUri(uri._upToPath)) {
        return std::nullopt;
    }
    if (uri.Path().empty()) {
        uri._upToPath += '/';
    }
    return uri;
}

Uri Uri::Placeholder() {
    Uri uri;
    // Path() finds the authority empty here and returns "/".
    uri._upToPath = "///";
    return uri;
}

std::string Uri::Path() const {
    const std::size_t authority = _upToPath.find("//");
    const std::size_t start =
        authority == std::string::npos ? _upToPath.find(':') + 1 : _upToPath.find('/', authority + 2);
    return start == std::string::npos ? "" : _upToPath.substr(start);
}

std::string Uri::ToString() const {
    return _upToPath + (_query.empty() ? "" : "?" + _query) + (_fragment.empty() ? "" : "#" + _fragment);
}

} // namespace Tessaro::Network
