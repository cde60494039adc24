#include "framework/backend/login/login_utils.h"

#include "framework/backend/http/http_response.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/empty_stream_reader.h"
#include "framework/data/json/json_attr_parser.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Login::LoginUtils {

std::string WithTrailingSlash(std::string url) {
    if (!url.empty() && !url.ends_with('/')) {
        url += '/';
    }
    return url;
}

std::string WithoutLeadingSlashes(const std::string& path) {
    return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

void AnnounceEmptyUser(ILogin& login) {
    if (login.NewUserStreamEvent.HasListeners()) {
        login.NewUserStreamEvent.Raise(Make<EmptyStreamReader>());
    } else {
        login.NewUserEvent.Raise(nullptr, false);
    }
}

Ref<Attr> ParseBody(const Network::HttpResponse& response) {
    Ref<Attr> body = JsonAttrParser().Parse(response.Body());
    if (!body) {
        throw FormatException("The answer holds more than one JSON value.");
    }
    return body;
}

Ref<Attr> TryParseBody(const Network::HttpResponse& response) {
    try {
        return ParseBody(response);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace Tessaro::Login::LoginUtils
