/*
 * Combines several conditions into one that holds when all of them, or one of them, hold.
 * Repetitions belong to the container as a whole, not to its members. The "or" side keeps no state
 * and asks anew each time, while the "and" side remembers which members have held, across events
 * and model checks alike.
 */
#include "game/meta/goals/conditions/condition_containers.h"

#include "engine/core/exception.h"

using namespace Velder;
using Tessaro::Attributes::Attr;

ConditionContainerTypeModel::ConditionContainerTypeModel(List conditions, int repetitions)
    : Conditions(std::move(conditions)), _repetitions(repetitions) {
    for (const Ref<IModelCondition>& condition : Conditions) {
        // Values of 0 and 1 pass, so a nested container is accepted only with at most one
        // repetition.
        if (condition->RequiredRepetitions() >= 2) {
            throw ArgumentException("Condition container cannot contain conditions with repetitions. Set the "
                                    "repetitions in the container itself or use a condition array");
        }
    }
}

bool ConditionContainerTypeModel::Matches(const std::string& name, const Ref<Attr>& arguments) {
    for (const Ref<IModelCondition>& condition : Conditions) {
        if (condition->Matches(name, arguments)) {
            return true;
        }
    }
    return false;
}

template <class Ask>
bool AndConditionTypeModel::Validate(Ask ask) {
    std::size_t validated = 0;
    // Every member that has not held yet is asked on each call; one that held once stays held.
    for (const Ref<IModelCondition>& condition : Conditions) {
        // The lookup comes first, so a held member counts without being asked. If an event
        // satisfies one of two members and a later model check the other, that later call counts
        // 2.
        if (_validatedConditions.contains(condition) ||
            (ask(*condition) && _validatedConditions.insert(condition).second)) {
            ++validated;
        }
    }
    // With no members 0 equals 0, so an empty "and" holds at once, while an empty "or" gives
    // false.
    return validated == Conditions.size();
}

bool AndConditionTypeModel::ValidateEvent(const Ref<PlayerModel>& playerModel, const Ref<Attr>& eventData) {
    return Validate([&](IModelCondition& condition) { return condition.ValidateEvent(playerModel, eventData); });
}

bool AndConditionTypeModel::ValidateModel(const Ref<PlayerModel>& playerModel) {
    return Validate([&](IModelCondition& condition) { return condition.ValidateModel(playerModel); });
}

bool OrConditionTypeModel::ValidateEvent(const Ref<PlayerModel>& playerModel, const Ref<Attr>& eventData) {
    for (const Ref<IModelCondition>& condition : Conditions) {
        if (condition->ValidateEvent(playerModel, eventData)) {
            return true;
        }
    }
    return false;
}

bool OrConditionTypeModel::ValidateModel(const Ref<PlayerModel>& playerModel) {
    for (const Ref<IModelCondition>& condition : Conditions) {
        if (condition->ValidateModel(playerModel)) {
            return true;
        }
    }
    return false;
}
