/*
 * Compares a price with the player's pool, and describes a shortfall as an error that holds what
 * is missing. Validate and Spend both rest on CheckEnoughResources.
 */
#pragma once

#include "game/meta/economy/costs/i_cost.h"
#include "game/meta/economy/resources/resource_pool.h"

class NotEnoughResourcesError final : public ModelError {
public:
    explicit NotEnoughResourcesError(Velder::Ref<ResourcePool> missing) : MissingResources(std::move(missing)) {}

    std::string ToString() const override;

    const Velder::Ref<ResourcePool> MissingResources;
};

/// A price in resources. Spending it is not tracked.
class ResourcesCost final : public Velder::Object, public ICost {
public:
    explicit ResourcesCost(Velder::Ref<ResourcePool> cost) : Resources(std::move(cost)) {}

    // Gives null when the player can pay, and takes nothing either way.
    Velder::Ref<ModelError> CheckEnoughResources(const Velder::Ref<PlayerModel>& playerModel) const;
    void Validate(const Velder::Ref<PlayerModel>& playerModel, const ModelErrorDelegate& finished) override;
    /// Throws `ModelException` when the player cannot pay.
    void Spend(const Velder::Ref<PlayerModel>& playerModel) override;
    std::string ToString() const override { return "ResourcesCost"; }

    // Must not be null, as the check dereferences it. The pointer is const, but the pool behind it
    // is not.
    const Velder::Ref<ResourcePool> Resources;
};
