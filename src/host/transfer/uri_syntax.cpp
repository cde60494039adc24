/*
 * Judges a URI by parsing it with uriparser and looking at its scheme and host.
 */
#include "host/transfer/uri_syntax.h"

#include <uriparser/Uri.h>

namespace Host {

bool IsAbsoluteUri(std::string_view text) {
    UriUriA uri;
    if (text.empty() || uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), nullptr) != URI_SUCCESS) {
        return false;
    }
    // This view points into `text`, so it outlives the freed members. "mailto:a" passes without a
    // host, "http:" does not.
    const std::string_view scheme(uri.scheme.first, uri.scheme.afterLast);
    const bool hasHost = uri.hostText.first != uri.hostText.afterLast;
    const bool needsHost = scheme == "http" || scheme == "https";
    uriFreeUriMembersA(&uri);
    return !scheme.empty() && (hasHost || !needsHost);
}

} // namespace Host
