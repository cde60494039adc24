#pragma once

#include "engine/core/object.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Social {

/// The proof of the player's identity that the backend can check with Game Center.
struct GameCenterUserVerification {
    std::string Url;
    std::vector<std::uint8_t> Signature;
    std::vector<std::uint8_t> Salt;
    std::uint64_t Time = 0;

    std::string ToString() const;
};

/// The player or a friend on Game Center.
class GameCenterUser final : public Velder::Object {
public:
    enum class AgeGroup { Unknown, Underage, Adult };

    explicit GameCenterUser(std::string id = {}, std::string alias = {}, std::string displayName = {},
                            AgeGroup age = AgeGroup::Unknown)
        : UserId(std::move(id)), Alias(std::move(alias)), DisplayName(std::move(displayName)), Age(age) {}

    Velder::Ref<GameCenterUser> Clone() const { return Velder::Make<GameCenterUser>(*this); }
    bool operator==(const GameCenterUser& other) const { return UserId == other.UserId; }
    std::string ToString() const;

    const std::string UserId;
    const std::string Alias;
    const std::string DisplayName;
    const AgeGroup Age;
    std::optional<GameCenterUserVerification> Verification = GameCenterUserVerification();
};

} // namespace Tessaro::Social

/// Users that are equal hash alike: by their id.
template <>
struct std::hash<Tessaro::Social::GameCenterUser> {
    std::size_t operator()(const Tessaro::Social::GameCenterUser& user) const noexcept {
        return std::hash<std::string>()(user.UserId);
    }
};
