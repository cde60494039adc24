#pragma once

#include "engine/core/object.h"

#include <string>

namespace Tessaro::SocialFramework {

/// The game's view of its own player, copied into the social player whenever that is loaded.
class IPlayerData : public virtual Velder::Object {
public:
    virtual std::string Id() const = 0;
    virtual std::string Name() const = 0;
    virtual int Level() const = 0;
};

/// What a join-request chat message carries.
struct RequestJoinData {
    std::string PlayerId;
};

} // namespace Tessaro::SocialFramework
