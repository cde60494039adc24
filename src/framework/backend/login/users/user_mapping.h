#pragma once

#include <optional>
#include <string>

namespace Tessaro::Login {

/// An account at a provider: "fb", "gc" or "gp".
struct UserMapping {
    /// The provider under which the backend's own user ids travel.
    static constexpr const char* BackendProvider = "tq";

    std::optional<std::string> Id;
    std::optional<std::string> Provider;

    bool operator==(const UserMapping&) const = default;
    std::string ToString() const {
        return "[UserMapping: Id=" + Id.value_or("") + ", Provider=" + Provider.value_or("") + "]";
    }
};

} // namespace Tessaro::Login
