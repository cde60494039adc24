#pragma once

#include "engine/core/object.h"

namespace Tessaro::Social {

/// The player or a friend on Facebook.
class FacebookUser final : public Velder::Object {
public:
    explicit FacebookUser(std::string id = {}, std::string name = {}, bool usesApp = false)
        : UserId(std::move(id)), Name(std::move(name)), UsesApp(usesApp) {}

    bool operator==(const FacebookUser& other) const { return UserId == other.UserId; }
    std::string ToString() const {
        return "[FacebookUser: UserId=" + UserId + ", Name=" + Name + ", UsesApp=" + (UsesApp ? "True" : "False") + "]";
    }

    const std::string UserId;
    const std::string Name;
    const bool UsesApp;
    /// Only the player has one.
    std::string AccessToken;
    /// Empty for the default silhouette.
    std::string PhotoUrl;
};

} // namespace Tessaro::Social
