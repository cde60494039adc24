/*
 * Declares a cost made of other costs, where validation passes from one to the next through
 * callbacks and spending walks the whole list.
 */
#pragma once

#include "game/meta/economy/costs/i_cost.h"

#include <vector>

/// Several costs, validated one after another up to the first that fails.
class CollectionCost final : public Velder::Object, public ICost {
public:
    explicit CollectionCost(std::vector<Velder::Ref<ICost>> costs) : _list(std::move(costs)) {}

    void Validate(const Velder::Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished) override;
    void Spend(const Velder::Ref<PlayerModel>& playerModel) override;
    std::string ToString() const override;

private:
    // Validates the cost at `index`, whose success leads back here with the next index.
    void ValidateIndex(const Velder::Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished,
                       std::size_t index);

    std::vector<Velder::Ref<ICost>> _list;
};
