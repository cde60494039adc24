#pragma once

#include <unordered_set>
#include <vector>

#include "game/meta/goals/conditions/i_model_condition.h"

/// A condition made of others. It matches the events that any of them matches.
class ConditionContainerTypeModel : public Velder::Object, public IModelCondition {
public:
    using List = std::vector<Velder::Ref<IModelCondition>>;

    /// Throws `ArgumentException` for a member with repetitions of its own.
    ConditionContainerTypeModel(List conditions, int repetitions);

    int RequiredRepetitions() const override { return _repetitions; }
    bool Matches(const std::string& name, const Velder::Ref<Tessaro::Attributes::Attr>& arguments) override;

    const List Conditions;

private:
    int _repetitions;
};

/// Validates once each member has, at whatever time.
class AndConditionTypeModel final : public ConditionContainerTypeModel {
public:
    using ConditionContainerTypeModel::ConditionContainerTypeModel;

    bool ValidateEvent(const Velder::Ref<PlayerModel>& playerModel,
                       const Velder::Ref<Tessaro::Attributes::Attr>& eventData) override;
    bool ValidateModel(const Velder::Ref<PlayerModel>& playerModel) override;

private:
    template <class Ask>
    bool Validate(Ask ask);

    std::unordered_set<Velder::Ref<IModelCondition>> _validatedConditions;
};

class OrConditionTypeModel final : public ConditionContainerTypeModel {
public:
    using ConditionContainerTypeModel::ConditionContainerTypeModel;

    bool ValidateEvent(const Velder::Ref<PlayerModel>& playerModel,
                       const Velder::Ref<Tessaro::Attributes::Attr>& eventData) override;
    bool ValidateModel(const Velder::Ref<PlayerModel>& playerModel) override;
};
