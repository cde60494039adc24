/*
 * Looks up config rows by values other than the table's key. The finders pass a condition to
 * FindRow, which goes through the rows and gives an empty handle if none fits. The functions that
 * return a number build on those finders and turn a missing row into 0, so callers need no check
 * of their own.
 */
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/config/food_requirements_type_model.h"
#include "game/meta/dragons/config/gold_productions_type_model.h"

#include <algorithm>

using namespace Velder;

// Vector equality compares length and order too: a dragon with two elements is not found by one of
// them, nor by the pair swapped.
Ref<DragonTypeModel> DragonsTypeModel::GetDragonTypeByElements(const std::vector<Element>& elements) const {
    return FindRow(_rows, [&](const DragonTypeModel& dragon) { return dragon.Elements == elements; });
}

Ref<DragonTypeModel> DragonsTypeModel::GetDragonTypeByAsset(const std::string& asset) const {
    return FindRow(_rows, [&](const DragonTypeModel& dragon) { return dragon.AssetName == asset; });
}

Ref<FoodRequirementTypeModel> FoodRequirementsTypeModel::GetFoodRequirementPerSetAndLevel(const std::string& set,
                                                                                          int level) const {
    return FindRow(_rows, [&](const FoodRequirementTypeModel& row) { return row.Set == set && row.Level == level; });
}

// A result of 0 can mean a missing row as well as a row that holds 0.
int FoodRequirementsTypeModel::GetFoodStep(const std::string& set, int level) const {
    const Ref<FoodRequirementTypeModel> row = GetFoodRequirementPerSetAndLevel(set, level);
    return row ? row->FoodPerStep : 0;
}

// Goes through the whole table because rows are keyed by id and those of a set need not stand
// together. Rows for levels 1, 2 and 3 give 4, and a set without rows gives 1.
int FoodRequirementsTypeModel::GetMaxLevelPerSet(const std::string& set) const {
    int highest = 0;
    for (const auto& [id, row] : _rows) {
        if (row->Set == set) {
            highest = std::max(highest, row->Level);
        }
    }
    return highest + 1;
}

Ref<GoldProductionTypeModel> GoldProductionsTypeModel::GetGoldProductionPerSetAndLevel(const std::string& set,
                                                                                       int level) const {
    return FindRow(_rows, [&](const GoldProductionTypeModel& row) { return row.Set == set && row.Level == level; });
}

int GoldProductionsTypeModel::GetProductionPerHour(const std::string& set, int level) const {
    const Ref<GoldProductionTypeModel> row = GetGoldProductionPerSetAndLevel(set, level);
    return row ? row->GoldPerHour : 0;
}
