#pragma once

#include "engine/core/object.h"

class ResourcePool;

/// The dragon food in the player's pool.
class FoodModel final : public Velder::Object {
public:
    void InitResourcePool(Velder::Ref<::ResourcePool> pool) { ResourcePool = std::move(pool); }

    int FoodAmount() const;
    /// Both throw `ResourceException` rather than go below 0.
    void ConsumeFood(int quantity);
    void AddFood(int quantity);

    Velder::Ref<::ResourcePool> ResourcePool;
};
