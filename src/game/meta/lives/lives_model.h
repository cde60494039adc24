#pragma once

#include "engine/core/object.h"

class ResourcePool;

/// The configured rules of lives.
class LivesTypeModel final : public Velder::Object {
public:
    /// Seconds for one life to come back.
    std::int64_t LivesCooldown = 0;
    int MaxLives = 0;
    /// Coins for a full refill.
    int PriceLives = 0;
};

/// The clock on which the player's lives come back. The lives themselves are in the resource pool.
class LivesModel final : public Velder::Object {
public:
    void InitResourcePool(Velder::Ref<ResourcePool> pool) { _pool = std::move(pool); }
    int LivesAmount() const;

    void StartLevel() { PlayingLevel = true; }
    void FinishLevel() { PlayingLevel = false; }

    void ConsumeLive();
    /// Adds the lives that have come due. It returns how many those were, also when fewer fitted.
    int RecoverLife();
    void RecoverAllLives();
    void ClearLives();
    void FastFoward();
    /// A next life saved under another clock, or seen after the device's clock went back, may lie further ahead than
    /// one cooldown; it is brought back to one cooldown from now, so that no wait is longer than the rules allow.
    void LimitWait();

    std::int64_t TimeStampNextLive = 0;
    /// From a level's first move to its end. It is saved, so that killing the game does not save a life.
    bool PlayingLevel = false;
    /// Absent before the player is loaded.
    Velder::Ref<::LivesTypeModel> LivesTypeModel;

private:
    Velder::Ref<ResourcePool> _pool;
};
