/*
 * Turns a ranking dictionary into an ordered list of players, putting the local player into the
 * filled list at the rank the data gives.
 */
#include "framework/social/realtime/players/players_ranking.h"

#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/players/social_player_factory.h"

#include <algorithm>

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Velder::Ref;

void PlayersRanking::InsertLocalPlayerInRanking(const Ref<SocialPlayer>& localPlayer, int position) {
    PlayerPosition = position;
    LocalPlayer = localPlayer;
    // The list index is clamped while PlayerPosition keeps the raw rank: with 3 players, position
    // 7 inserts at index 3 but is stored as 7.
    const int index = std::clamp(position, 0, static_cast<int>(_players.size()));
    _players.insert(_players.begin() + index, localPlayer);
}

Ref<PlayersRanking> PlayersDataFactory::CreateCustomRanking() {
    return Velder::Make<PlayersRanking>();
}

Ref<PlayersRanking> PlayersDataFactory::CreateRankingData(const Ref<AttrDic>& dic) {
    const Ref<PlayersRanking> ranking = CreateCustomRanking();
    ParseRankingData(ranking, dic);
    // Runs last so that an override finds the list and the local player already in place.
    ParseCustomRanking(ranking, dic);
    return ranking;
}

void PlayersDataFactory::ParseRankingData(const Ref<PlayersRanking>& ranking, const Ref<AttrDic>& dic) {
    for (const auto& [key, entry] : dic->Get(RankingKey)->AsDic()) {
        ranking->Add(PlayerFactory->CreateSocialPlayer(entry->AsDic()));
    }
    // With either key missing, LocalPlayer stays empty and PlayerPosition stays -1.
    if (dic->ContainsKey(RankingMeKey) && dic->ContainsKey(RankingRankKey)) {
        ranking->InsertLocalPlayerInRanking(PlayerFactory->CreateSocialPlayer(dic->Get(RankingMeKey)->AsDic()),
                                            dic->GetValue(RankingRankKey)->ToInt());
    }
}

} // namespace Tessaro::SocialFramework
