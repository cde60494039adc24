#pragma once

#include <string>

#include "game/meta/model/type_table.h"

class IModelCondition;
class IReward;

namespace Tessaro::Attributes {
class Attr;
}

/// One configured objective.
class GoalTypeModel final : public Velder::Object {
public:
    std::string Id;
    std::vector<Velder::Ref<IModelCondition>> Conditions;
    /// As configured. The client does not read it.
    Velder::Ref<Tessaro::Attributes::Attr> Tutorial;
    Velder::Ref<IReward> Reward;
};

/// The configured goals by id.
class GoalsTypeModel final : public TypeTable<std::string, GoalTypeModel> {
public:
    using TypeTable::TypeTable;

    /// Empty for an unknown id.
    Velder::Ref<GoalTypeModel> GetGoalById(const std::string& goalId) const { return _rows.GetOr(goalId); }
};
