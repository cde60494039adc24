#pragma once

#include "game/meta/economy/boosters/boosters_manager.h"

class ResourcePool;

/// The boosters in the player's pool, and the switches of those chosen for the next level, which are not saved.
class BoostersModel final : public Velder::Object {
public:
    using BoosterType = BoostersManager::BoosterType;

    static std::vector<std::string> GetBoosterNameInGame(BoosterType type);

    void InitResourcePool(Velder::Ref<ResourcePool> pool) { _pool = std::move(pool); }

    std::int64_t HammerBoostersAmount() const { return GetBoosterAmountByType(BoosterType::HAMMER); }
    std::int64_t DiscoBallBoostersAmount() const { return GetBoosterAmountByType(BoosterType::DISCO_BALL); }
    std::int64_t DoubleBombBoostersAmount() const { return GetBoosterAmountByType(BoosterType::DOUBLE_BOMB); }
    std::int64_t DoubleAirplaneBombBoostersAmount() const {
        return GetBoosterAmountByType(BoosterType::DOUBLE_AIRPLANE);
    }
    /// 0 and false for the kinds that cannot be kept for later.
    int GetBoosterAmountByType(BoosterType type) const;
    bool HasBoosters(BoosterType type, int quantity) const;

    void ActivePreBooster(BoosterType type, bool active);
    bool GetPreBoosterState(BoosterType type) const;

    /// Neither is tracked.
    void ConsumeBoosters(const ResourcePool& boosters);
    void AddBoosters(const ResourcePool& boosters);

    bool DoubleAirplaneBoosterActive = false;
    bool DoubleBombBoosterActive = false;
    bool DiscoBallBoosterActive = false;

private:
    Velder::Ref<ResourcePool> _pool;
};
