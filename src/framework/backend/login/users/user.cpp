/*
 * Decides who counts as the same person and keeps a user's names, photos and accounts by provider.
 * Equality rests on the backend id or a shared account, and Combine relies on it to leave equal
 * users alone. When no provider is asked for, names and photo paths fall back to the first text
 * that isn't empty.
 */
#include "framework/backend/login/users/user.h"

#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/render/texture/texture.h"
#include "framework/backend/http/debug_text.h"
#include "framework/core/random/random_utils.h"
#include "framework/data/attributes/attr.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Attributes::AttrDic;

namespace Tessaro::Login {
namespace {

std::optional<std::string> FirstNonEmpty(const User::ByProvider& texts) {
    for (const auto& [provider, text] : texts) {
        if (!text.empty()) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Find(const User::ByProvider& texts, const std::string& provider) {
    const std::string* text = texts.Find(provider);
    return text ? std::optional(*text) : std::nullopt;
}

} // namespace

// Info becomes an empty dictionary when none is given, because ToString uses it without a check.
User::User(std::uint64_t id, std::vector<UserMapping> links, Ref<AttrDic> info)
    : Id(id),
      Links(std::move(links)),
      Info(info ? info : Make<AttrDic>()),
      TempId(Utils::RandomUtils::GenerateSecurityToken()) {}

// Info gets a dictionary of its own, and the loaded photo isn't taken over, so the copy reads the
// file again when asked.
User::User(const User& other)
    : Object(),
      Id(other.Id),
      Names(other.Names),
      PhotoPaths(other.PhotoPaths),
      Links(other.Links),
      Info(Make<AttrDic>(other.Info)),
      TempId(other.TempId) {}

bool User::Equals(const User& other) const {
    // An id of 0 means no backend id, so two such users can match only through their links.
    return (Id != 0 && Id == other.Id) ||
           std::ranges::any_of(Links, [&](const UserMapping& link) { return other.HasLink(link.Provider, link.Id); });
}

bool User::AreEqual(const Ref<User>& left, const Ref<User>& right) {
    return left && right ? left->Equals(*right) : !left && !right;
}

bool User::Combine(const User& other) {
    if (Equals(other)) {
        return false;
    }
    Id = other.Id;
    TempId = other.TempId;
    Links = other.Links;
    Info = Make<AttrDic>(other.Info);
    PhotoPaths = other.PhotoPaths;
    // Unlike the copy constructor, this copies the names too, so a later AddName on one user
    // doesn't show in the other.
    Names = std::make_shared<ByProvider>(*other.Names);
    return true;
}

bool User::AddLink(const std::string& externalId, const std::string& provider) {
    if (HasLink(provider, externalId)) {
        return false;
    }
    Links.push_back({externalId, provider});
    return true;
}

bool User::HasLink(const std::optional<std::string>& provider, const std::optional<std::string>& externalId) const {
    return std::ranges::any_of(Links, [&](const UserMapping& link) {
        return link.Provider == provider && (!externalId || link.Id == externalId);
    });
}

// Takes the provider's first link, whose id may itself be missing; GetExternalIds skips such
// links.
std::optional<std::string> User::GetExternalId(const std::string& provider) const {
    const auto link = std::ranges::find(Links, std::optional(provider), &UserMapping::Provider);
    return link == Links.end() ? std::nullopt : link->Id;
}

std::vector<std::string> User::GetExternalIds(const std::string& provider) const {
    std::vector<std::string> ids;
    for (const UserMapping& link : Links) {
        if (link.Provider == provider && link.Id) {
            ids.push_back(*link.Id);
        }
    }
    return ids;
}

std::optional<std::string> User::Name() const {
    return FirstNonEmpty(*Names);
}

std::optional<std::string> User::GetName(const std::string& provider) const {
    return Find(*Names, provider);
}

std::optional<std::string> User::PhotoPath() const {
    return FirstNonEmpty(PhotoPaths);
}

std::optional<std::string> User::GetPhotoPath(const std::string& provider) const {
    return Find(PhotoPaths, provider);
}

Ref<Texture> User::PhotoTexture() {
    if (const std::optional<std::string> path = PhotoPath(); path && !_photo) {
        // A file that can't be read leaves _photo null, so the next call tries again.
        if (const std::optional<std::string> bytes = Files::Read(*path)) {
            _photo = Texture::FromBytes(*bytes);
        }
    }
    return _photo;
}

// A user with id 42 gives "42" without a provider, whatever the links. With id 0 the first link is
// given, and with no links either, an empty mapping.
UserMapping User::AppRequestRecipient() const {
    if (Id != 0) {
        return {std::to_string(Id), std::nullopt};
    }
    return Links.empty() ? UserMapping() : Links.front();
}

std::string User::ToString() const {
    std::vector<std::string> links;
    for (const UserMapping& link : Links) {
        links.push_back(link.ToString());
    }
    return Format("[User: Id={0}, Names={1}, PhotoPaths={2}, Links={3}, Info={4}, TempId={5}]", Id, GetName(),
                  PhotoPath().value_or(""), Strings::Join(links, ", "), Info->ToString(), TempId);
}

std::string LocalUser::ToString() const {
    // An empty session id prints as empty text, so the output still tells whether there is a
    // session.
    return Format("{0} // [LocalUser: SessionId={1}]", User::ToString(), SessionId.empty() ? "" : Network::SecretMask);
}

} // namespace Tessaro::Login
