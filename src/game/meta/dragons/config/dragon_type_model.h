#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "game/meta/model/element.h"

#include <string>
#include <vector>

/// One configured kind of dragon.
class DragonTypeModel final : public Velder::Object {
public:
    /// `AssetName` without its folders.
    std::string Asset() const { return AssetName.substr(AssetName.find_last_of('/') + 1); }

    int Id = 0;
    /// Their order matters for breeding.
    std::vector<Element> Elements;
    /// Seconds.
    int BreedingTime = 0;
    int HatchingTime = 0;
    /// Paid for an egg of a dragon that the player has already.
    int DuplicatedCoins = 0;
    /// The matched pieces that charge its booster in a level.
    int ChipsNumber = 0;
    int AttemptsMin = 0;
    int AttemptsMax = 0;
    std::string AssetName;
    std::string AssetNameEgg;
    /// The first is granted when it hatches for the first time.
    std::vector<int> SemidurableRewardsIds;
    /// The level that both its parents need.
    int ParentRequirement = 0;
    std::string GoldProductionSet;
    std::string FoodRequirementSet;
    std::string AssetNamePortrait;
    /// Localization keys.
    std::string DragonName;
    std::string Description;
    Velder::Vector3 MapPosition;
    Velder::Vector3 MapRotation;
    Velder::Vector3 MapScale;
};
