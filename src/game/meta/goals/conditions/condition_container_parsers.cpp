/*
 * Reads the "and" and "or" containers from attribute data. Each Parse gathers the members through
 * the parent family, so a member can be whatever the family reads, and passes them with the
 * repetitions to the model, whose constructor throws when a member needs two or more. SetParent
 * must come before Parse.
 */
#include "game/meta/goals/conditions/condition_container_parsers.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

constexpr const char* kRepetitionsKey = "repetitions";
constexpr const char* kConditionsKey = "conditions";

} // namespace

// A container without the key needs to hold once.
int ConditionContainerTypeModelParser::ParseRepetitions(const Ref<Attr>& data) {
    const Ref<AttrDic> dic = data->AsDic();
    return dic->ContainsKey(kRepetitionsKey) ? dic->GetValue(kRepetitionsKey)->ToInt() : 1;
}

ConditionContainerTypeModel::List ConditionContainerTypeModelParser::ParseConditions(const Ref<Attr>& data) const {
    ConditionContainerTypeModel::List conditions;
    // Holds the family for the whole loop, as _parent is only weak.
    const Ref<ModelConditionFamilyParser> family = _parent;
    for (const auto& node : data->AsDic()->Get(kConditionsKey)->AsList()) {
        // An empty member reads as no condition, and an absent condition must never be asked.
        if (const Ref<IModelCondition> condition = family->Parse(node)) {
            conditions.push_back(condition);
        }
    }
    return conditions;
}

Ref<IModelCondition> AndConditionTypeModelParser::Parse(const Ref<Attr>& data) {
    return Make<AndConditionTypeModel>(ParseConditions(data), ParseRepetitions(data));
}

Ref<IModelCondition> OrConditionTypeModelParser::Parse(const Ref<Attr>& data) {
    return Make<OrConditionTypeModel>(ParseConditions(data), ParseRepetitions(data));
}
