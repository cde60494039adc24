#pragma once

#include "engine/core/object.h"

#include <string>
#include <string_view>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes

namespace Tessaro::Matchmaking {

/// A match that matchmaking found: who the player is in it, what the game needs to know and where to connect.
class Match final : public Velder::Object {
public:
    static constexpr std::string_view MatchIdAttrKey = "match_id";
    static constexpr std::string_view PlayerIdAttrKey = "token";
    static constexpr std::string_view GameInfoAttrKey = "game_info";
    static constexpr std::string_view ServerInfoAttrKey = "server";

    Match();

    static Velder::Ref<Match> Parse(const Velder::Ref<Attributes::Attr>& attr);
    /// Everything but `Running`, which only the client side knows.
    Velder::Ref<Attributes::AttrDic> ToAttr() const;
    std::string ToString() const;

    const Velder::Ref<Attributes::Attr>& Info() const { return GameInfo; }

    std::string Id;
    std::string PlayerId;
    /// The match runs already: a client joins it rather than creating it.
    bool Running = false;
    Velder::Ref<Attributes::Attr> GameInfo;
    Velder::Ref<Attributes::Attr> ServerInfo;
};

} // namespace Tessaro::Matchmaking
