#pragma once

#include "engine/core/object.h"

class ResourcePool;

/// The configured coin bonuses of a level.
class CoinsTypeModel final : public Velder::Object {
public:
    /// Earned each time that such a piece goes off.
    int AirplaneCoinBonus = 0;
    int BombCoinBonus = 0;
    int RocketCoinBonus = 0;
    int DiscoballCoinBonus = 0;
    /// Below 1 no extra moves are offered.
    int ExtraMovements = 0;
    int ExtraMovementsCost = 0;
};

/// The coins in the player's pool.
class CoinsModel final : public Velder::Object {
public:
    Velder::Ref<CoinsModel> Init(Velder::Ref<::CoinsTypeModel> coinsTypeModel);
    void InitResourcePool(Velder::Ref<::ResourcePool> pool) { ResourcePool = std::move(pool); }

    int CoinsAmount() const;
    /// Both throw `ResourceException` rather than go below 0.
    void ConsumeCoins(int quantity);
    void AddCoins(int quantity);

    Velder::Ref<::CoinsTypeModel> CoinsTypeModel;
    Velder::Ref<::ResourcePool> ResourcePool;
};
