#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/backend/login/users/user_mapping.h"

#include <memory>
#include <vector>

namespace Velder {
class Texture;
}
namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::Login {

/// A person, known by a backend id, by social accounts, or by both.
class User : public Velder::Object {
public:
    using ByProvider = Velder::OrderedMap<std::string, std::string>;

    explicit User(std::uint64_t id = 0, std::vector<UserMapping> links = {},
                  Velder::Ref<Attributes::AttrDic> info = nullptr);
    /// The copy shares `Names` with the original.
    User(const User& other);
    User& operator=(const User&) = delete;

    /// Whether the two are one person: the same id, or an account in common. That is neither transitive nor, for a
    /// user with no id and no links, reflexive, so users are never keys.
    bool Equals(const User& other) const;
    static bool AreEqual(const Velder::Ref<User>& left, const Velder::Ref<User>& right);
    friend bool operator==(const User& left, const User& right) { return left.Equals(right); }
    int GetHashCode() const { return static_cast<int>(Id); }
    /// Becomes a copy of the other user, unless they are equal. Returns whether it did.
    bool Combine(const User& other);

    /// Returns false when the link is there already.
    bool AddLink(const std::string& externalId, const std::string& provider);
    /// Without an id, any account of the provider counts.
    bool HasLink(const std::optional<std::string>& provider, const std::optional<std::string>& externalId = {}) const;
    std::optional<std::string> GetExternalId(const std::string& provider) const;
    std::vector<std::string> GetExternalIds(const std::string& provider) const;

    void AddName(const std::string& name, const std::string& provider = {}) { Names->Set(provider, name); }
    /// The first name that is not empty.
    std::optional<std::string> Name() const;
    std::string GetName() const { return Name().value_or(""); }
    std::optional<std::string> GetName(const std::string& provider) const;

    void AddPhotoPath(const std::string& path, const std::string& provider) { PhotoPaths.Set(provider, path); }
    std::optional<std::string> PhotoPath() const;
    std::optional<std::string> GetPhotoPath() const { return PhotoPath(); }
    std::optional<std::string> GetPhotoPath(const std::string& provider) const;
    /// Loaded from `PhotoPath` once; none while there is no such file.
    Velder::Ref<Velder::Texture> PhotoTexture();

    bool UsesApp() const { return Id != 0; }
    bool AppInstalled() const { return UsesApp(); }
    /// The backend id without a provider, or else the first link.
    UserMapping AppRequestRecipient() const;
    UserMapping GetAppRequestRecipient() const { return AppRequestRecipient(); }

    virtual std::string ToString() const;

    /// 0 for somebody who does not play the game.
    std::uint64_t Id;
    std::shared_ptr<ByProvider> Names = std::make_shared<ByProvider>();
    ByProvider PhotoPaths;
    std::vector<UserMapping> Links;
    Velder::Ref<Attributes::AttrDic> Info;
    /// Names the user within one run, also when there is no id.
    std::string TempId;

private:
    Velder::Ref<Velder::Texture> _photo;
};

using UserList = std::vector<Velder::Ref<User>>;

/// The player, with the session of the current login.
class LocalUser final : public User {
public:
    LocalUser() = default;
    LocalUser(std::uint64_t userId, std::string sessionId, std::vector<UserMapping> links = {})
        : User(userId, std::move(links)), SessionId(std::move(sessionId)) {}

    /// The session id is masked.
    std::string ToString() const override;

    std::string SessionId;
};

} // namespace Tessaro::Login
