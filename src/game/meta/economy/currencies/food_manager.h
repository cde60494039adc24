#pragma once

#include "engine/core/delegate.h"

#include <string>

class FoodModel;
class PlayerManager;
class ResourcePool;
class TrackManager;

/// Spends and grants dragon food, and reports each change.
class FoodManager final : public Velder::Object {
public:
    FoodManager(const Velder::Weak<PlayerManager>& playerManager, Velder::Weak<TrackManager> trackManager);

    Velder::Ref<::ResourcePool> ResourcePool() const;
    int FoodAmount() const;
    bool HasEnoughFood(int quantity) const { return FoodAmount() >= quantity; }

    /// Runs one of the two actions, and says whether the food was spent.
    bool ConsumeFood(int quantity, const Velder::Callback<>& actionSuccess, const Velder::Callback<>& actionFail,
                     const std::string& category, const std::string& subcategory, const std::string& itemReference);
    void AddFood(int quantity, const std::string& category, const std::string& subcategory,
                 const std::string& itemReference);

private:
    Velder::Ref<FoodModel> _foodModel;
    Velder::Weak<TrackManager> _trackManager;
};
