#pragma once

#include "game/meta/economy/costs/i_cost.h"

class ResourcePool;

/// Says what it costs to skip a wait, or to make up for missing resources.
class IExchangeCalculator {
public:
    virtual ~IExchangeCalculator() = default;

    virtual Velder::Ref<ICost> GetTimeExchangeCost(std::int64_t seconds, const std::string& category) const = 0;
    virtual Velder::Ref<ICost> GetExchangeCost(const ResourcePool& resource, const std::string& category) const = 0;
};

/// Prices everything in one resource, at fixed ratios.
class DefaultResourceExchangeCalculator final : public Velder::Object, public IExchangeCalculator {
public:
    explicit DefaultResourceExchangeCalculator(std::string premiumResourceKey)
        : _premiumResourceKey(std::move(premiumResourceKey)) {}

    Velder::Ref<ICost> GetTimeExchangeCost(std::int64_t seconds, const std::string& category) const override;
    Velder::Ref<ICost> GetExchangeCost(const ResourcePool& resource, const std::string& category) const override;

private:
    static constexpr double kTimeRatio = 0.5;
    static constexpr double kResourceRatio = 0.1;

    Velder::Ref<ICost> CostOf(double amount) const;

    std::string _premiumResourceKey;
};
