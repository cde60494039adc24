/*
 * Holds a Google Play Games player as fixed identity fields plus a picture that can be set
 * afterwards.
 */
#pragma once

#include "engine/core/object.h"

namespace Velder {
class Texture;
}

namespace Tessaro::Social {

/// The player or a friend on Google Play Games.
class GoogleUser final : public Velder::Object {
public:
    enum class AgeGroup { Unknown, Underage, Adult };

    // Friends are built from id and name alone, which leaves PhotoUrl empty and Age Unknown.
    explicit GoogleUser(std::string id = {}, std::string name = {}, std::string photoUrl = {},
                        AgeGroup age = AgeGroup::Unknown)
        : UserId(std::move(id)), Name(std::move(name)), PhotoUrl(std::move(photoUrl)), Age(age) {}

    const std::string UserId;
    const std::string Name;
    const std::string PhotoUrl;
    const AgeGroup Age;
    Velder::Ref<Velder::Texture> Image;
};

} // namespace Tessaro::Social
