/*
 * Picks the backend environment from a fixed list by name, and reduces URLs to their origin. The
 * names come from the storage at each call, so a changed selection takes effect at once without
 * any notification. Unknown names are not errors: they fall through to the next choice.
 */
#include "framework/core/environment/backend_environment.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/environment/backend_environment_storage.h"
#include "framework/core/environment/environment_settings.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Base {
namespace {

bool IsLoopback(const std::string& authority) {
    for (const std::string host : {"127.0.0.1", "localhost", "[::1]"}) {
        // The colon admits a port but not a longer name: `localhost:8080` matches, `localhosts`
        // does not.
        if (authority == host || authority.starts_with(host + ":")) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string SecureOriginOf(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return {};
    }
    const std::size_t start = schemeEnd + 3;
    // Without a path, query or fragment the search gives `npos`, and the length is then still
    // large enough for `substr` to take all the rest.
    const std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // Only the scheme is replaced; a port in the authority stays as it was.
    return (IsLoopback(authority) ? url.substr(0, start) : "https://") + authority;
}

void Environment::Describe(TypeBuilder<Environment>& type) {
    type.Field("Name", &Environment::Name);
    type.Field("Url", &Environment::Url);
    type.Field("Type", &Environment::Type);
}

BackendEnvironment::BackendEnvironment(std::vector<Environment> envs, Ref<IBackendEnvironmentStorage> storage)
    : _environments(std::move(envs)), _storage(std::move(storage)) {
    for (const Environment& environment : _environments) {
        // The count includes the environment itself, hence more than 1. Lookups return the first
        // match, so a second one of the same name could never be reached. An empty name is refused
        // because an empty selection has to match nothing.
        if (environment.Name.empty() || std::ranges::count(_environments, environment.Name, &Environment::Name) > 1) {
            throw ArgumentException("The backend environment '" + environment.Name + "' needs a name of its own.");
        }
    }
}

std::optional<std::string> BackendEnvironment::GetUrl(std::string_view name) const {
    const std::optional<Environment> environment = GetEnvironment(name);
    return environment ? std::optional(environment->Url) : std::nullopt;
}

Environment BackendEnvironment::GetEnvironment() const {
    if (std::string forcedUrl = EnvironmentSettings::Instance()->EnvironmentUrl; !forcedUrl.empty()) {
        return {"Forced", std::move(forcedUrl), EnvironmentType::Development};
    }
    // A stored name that is no longer in the list finds nothing here, and the default applies.
    if (const std::optional<Environment> selected = GetEnvironment(_storage->Selected())) {
        return *selected;
    }
    // If the default is unknown too, the result is a blank environment with an empty URL.
    return GetEnvironment(_storage->Default()).value_or(Environment());
}

std::optional<Environment> BackendEnvironment::GetEnvironment(std::string_view name) const {
    const auto found = std::ranges::find(_environments, name, &Environment::Name);
    return found != _environments.end() ? std::optional(*found) : std::nullopt;
}

} // namespace Tessaro::Base
