#pragma once

#include "game/meta/model/type_table.h"

#include <string>

class FoodRequirementTypeModel final : public Velder::Object {
public:
    int Id = 0;
    std::string Set;
    int Level = 0;
    int FoodPerStep = 0;
};

/// What one feeding costs, by a dragon's set and level.
class FoodRequirementsTypeModel final : public TypeTable<int, FoodRequirementTypeModel> {
public:
    using TypeTable::TypeTable;

    Velder::Ref<FoodRequirementTypeModel> GetFoodRequirementPerSetAndLevel(const std::string& set, int level) const;
    /// 0 without a row.
    int GetFoodStep(const std::string& set, int level) const;
    /// The level after the set's last row.
    int GetMaxLevelPerSet(const std::string& set) const;
};
