#pragma once

#include "game/meta/economy/rewards/i_reward.h"

#include <vector>

/// Several rewards, obtained up to the first that fails. What was granted until then stays.
class CollectionReward final : public Velder::Object, public IReward {
public:
    explicit CollectionReward(std::vector<Velder::Ref<IReward>> rewards) : _list(std::move(rewards)) {}

    Velder::Ref<ModelError> Obtain(const Velder::Ref<PlayerModel>& playerModel) override;

private:
    std::vector<Velder::Ref<IReward>> _list;
};
