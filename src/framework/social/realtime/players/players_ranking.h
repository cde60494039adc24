#pragma once

#include "framework/social/realtime/players/social_player.h"

#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

class SocialPlayerFactory;

/// The players ranked around the local player, top first.
class PlayersRanking : public Velder::Object {
public:
    using List = std::vector<Velder::Ref<SocialPlayer>>;

    void Add(const Velder::Ref<SocialPlayer>& player) { _players.push_back(player); }
    /// A position beyond the list appends, and one below 0 puts the player first.
    void InsertLocalPlayerInRanking(const Velder::Ref<SocialPlayer>& localPlayer, int position);

    const List& Players() const { return _players; }
    List::const_iterator begin() const { return _players.begin(); }
    List::const_iterator end() const { return _players.end(); }

    int PlayerPosition = -1;
    Velder::Ref<SocialPlayer> LocalPlayer;

private:
    List _players;
};

/// Reads rankings; a game derives from it to read a richer ranking.
class PlayersDataFactory : public Velder::Object {
public:
    static constexpr const char* RankingKey = "ranking";
    static constexpr const char* RankingRankKey = "my_rank";
    static constexpr const char* RankingMeKey = "me";

    Velder::Ref<PlayersRanking> CreateRankingData(const Velder::Ref<Attributes::AttrDic>& dic);
    void ParseRankingData(const Velder::Ref<PlayersRanking>& ranking, const Velder::Ref<Attributes::AttrDic>& dic);

    Velder::Ref<SocialPlayerFactory> PlayerFactory;

protected:
    virtual Velder::Ref<PlayersRanking> CreateCustomRanking();
    virtual void ParseCustomRanking(const Velder::Ref<PlayersRanking>&, const Velder::Ref<Attributes::AttrDic>&) {}
};

} // namespace Tessaro::SocialFramework
