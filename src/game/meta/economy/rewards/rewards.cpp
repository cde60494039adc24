/*
 * Builds rewards from attribute data and grants them to a player. Parsing gives a tree whose
 * leaves hold resource pools; Obtain walks it in list order, and a null result means success at
 * each level.
 */
#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/economy/rewards/collection_reward.h"
#include "game/meta/economy/rewards/resources_reward.h"
#include "game/meta/economy/rewards/reward_parsers.h"
#include "game/meta/model/player_model.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<ModelError> ResourcesReward::Obtain(const Ref<PlayerModel>& playerModel) {
    // Raises the player's Modified once for the whole reward, and amounts saturate, so this reward
    // has no failure to report.
    playerModel->Resources->Add(*Resources);
    return nullptr;
}

Ref<ModelError> CollectionReward::Obtain(const Ref<PlayerModel>& playerModel) {
    // Each call starts at the first reward and keeps no record of earlier calls. An empty list
    // succeeds.
    for (const Ref<IReward>& reward : _list) {
        if (Ref<ModelError> error = reward->Obtain(playerModel)) {
            return error;
        }
    }
    return nullptr;
}

Ref<IReward> ResourcesRewardParser::Parse(const Ref<Attr>& data) {
    return Make<ResourcesReward>(ResourcePoolParser().Parse(data));
}

Ref<IReward> CollectionRewardParser::Parse(const Ref<Attr>& data) {
    std::vector<Ref<IReward>> rewards;
    for (const Ref<Attr>& item : data->AsList()) {
        rewards.push_back(_parent->Parse(item));
    }
    return Make<CollectionReward>(std::move(rewards));
}

PurchaseRewards PurchaseRewardsParser::Parse(const Ref<Attr>& data) {
    PurchaseRewards rewards;
    for (const Ref<Attr>& item : data->AsDic()->Get("purchases")->AsList()) {
        const Ref<AttrDic> row = item->AsDic();
        rewards.Add(row->GetValue("productId")->ToString(), _rewardParser->Parse(row->Get("reward")));
    }
    return rewards;
}
