/*
 * Converts a match to and from an attribute dictionary and describes it for logs. `Parse` and
 * `ToAttr` use the same four keys, so a change to one needs the same change in the other.
 */
#include "framework/network/matchmaking/match.h"

#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/attributes/attr.h"

#include <fmt/format.h>

namespace Tessaro::Matchmaking {

using Attributes::Attr;
using Attributes::AttrDic;
using Velder::Make;
using Velder::Ref;

// The infos start as invalid attributes rather than null, so a new match can be written or printed
// without special handling.
Match::Match() : GameInfo(Attr::Invalid()), ServerInfo(Attr::Invalid()) {}

Ref<Match> Match::Parse(const Ref<Attr>& attr) {
    // A null attribute is read as an empty dictionary. `Running` is not among the keys, so a
    // parsed match has it false until someone sets it.
    const Ref<AttrDic> dic = attr ? attr->AsDic() : Make<AttrDic>();
    auto match = Make<Match>();
    match->Id = dic->GetValue(MatchIdAttrKey)->ToString();
    match->PlayerId = dic->GetValue(PlayerIdAttrKey)->ToString();
    match->GameInfo = dic->Get(GameInfoAttrKey);
    match->ServerInfo = dic->Get(ServerInfoAttrKey);
    return match;
}

Ref<AttrDic> Match::ToAttr() const {
    auto dic = Make<AttrDic>();
    dic->SetValue(MatchIdAttrKey, Id);
    dic->SetValue(PlayerIdAttrKey, PlayerId);
    dic->Set(GameInfoAttrKey, GameInfo);
    dic->Set(ServerInfoAttrKey, ServerInfo);
    return dic;
}

std::string Match::ToString() const {
    // The player's id is the secret token of its seat, so only a digest of it is shown.
    std::string player = PlayerId.empty() ? "" : Utils::CryptographyUtils::GetHashSha256(PlayerId);
    // Dashes are dropped before the cut, so the 16 characters shown are all digest digits. An
    // empty id stays empty.
    std::erase(player, '-');
    return fmt::format("[Match:{}\nPlayerId={} Running={}\nGame={} Server={}]", Id, player.substr(0, 16),
                       Running ? "True" : "False", GameInfo ? GameInfo->ToString() : "",
                       ServerInfo ? ServerInfo->ToString() : "");
}

} // namespace Tessaro::Matchmaking
