#pragma once

#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/rewards/i_reward.h"

/// Resources for the player. Obtaining them is not tracked.
class ResourcesReward final : public Velder::Object, public IReward {
public:
    explicit ResourcesReward(Velder::Ref<ResourcePool> resources) : Resources(std::move(resources)) {}

    Velder::Ref<ModelError> Obtain(const Velder::Ref<PlayerModel>& playerModel) override;

    const Velder::Ref<ResourcePool> Resources;
};
