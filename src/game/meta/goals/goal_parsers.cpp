/*
 * Converts goals between attribute data and models, both the configured types and the player's
 * saved progress. A saved record holds only the id, the two flags and the counters; the rest comes
 * from the configuration by id, so that must be read first. GoalsModelParser parses the records
 * and then hands the table to its goals model through Init.
 */
#include "game/meta/goals/goal_parsers.h"

#include "game/meta/economy/rewards/i_reward.h"
#include "game/meta/model/config_model.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

constexpr const char* AttrKeyId = "id";
constexpr const char* AttrKeyConditions = "conditions";
constexpr const char* AttrKeyTutorial = "tutorial";
constexpr const char* AttrKeyReward = "reward";
constexpr const char* AttrKeyCompleted = "completed";
constexpr const char* AttrKeyClaimed = "claimed";
constexpr const char* AttrKeyRepetitionsValidated = "repetitions_validated";

} // namespace

Ref<GoalTypeModel> GoalTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto goal = Make<GoalTypeModel>();
    goal->Id = row->GetValue(AttrKeyId)->ToString();
    for (const auto& node : row->Get(AttrKeyConditions)->AsList()) {
        // An empty element is no condition; none that is absent may ever be asked.
        if (const Ref<IModelCondition> condition = _conditionsParser->Parse(node)) {
            goal->Conditions.push_back(condition);
        }
    }
    goal->Tutorial = row->Get(AttrKeyTutorial);
    goal->Reward = _rewardParser->Parse(row->Get(AttrKeyReward));
    return goal;
}

Ref<GoalsTypeModel> GoalsTypeModelParser::Parse(const AttrRef& data) {
    GoalsTypeModel::Table goals;
    for (const auto& node : data->AsList()) {
        const Ref<GoalTypeModel> goal = _goalParser.Parse(node);
        goals.Add(goal->Id, goal);
    }
    return Make<GoalsTypeModel>(std::move(goals));
}

Ref<GoalModel> GoalModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> record = data->AsDic();
    const Ref<ConfigModel> config = _config;
    const std::string id = record->GetValue(AttrKeyId)->ToString();
    // Gives null when the configuration has no goals or does not know the id; the list parser
    // skips such a record.
    const Ref<GoalTypeModel> type = config->Goals ? config->Goals->GetGoalById(id) : nullptr;
    if (!type) {
        return nullptr;
    }
    // The constructor pads a short counter list and may complete the goal at once, so the model
    // can differ from the record.
    return Make<GoalModel>(id, record->GetValue(AttrKeyCompleted)->ToBool(), record->GetValue(AttrKeyClaimed)->ToBool(),
                           type, record->Get(AttrKeyRepetitionsValidated)->AsList()->ToList<int>());
}

Ref<Attr> GoalModelParser::Serialize(const Ref<GoalModel>& goal) {
    auto record = Make<AttrDic>();
    record->SetValue(AttrKeyId, goal->Id);
    record->SetValue(AttrKeyCompleted, goal->Completed());
    record->SetValue(AttrKeyClaimed, goal->Claimed);
    record->Set(AttrKeyRepetitionsValidated, Make<AttrList>(goal->RepetitionsValidated));
    return record;
}

Ref<GoalsModel> GoalsModelParser::Parse(const AttrRef& data) {
    GoalsModel::Table goals;
    for (const auto& node : data->AsList()) {
        // A skipped record is not in the table, so it is also missing from the next Serialize.
        if (const Ref<GoalModel> goal = _goalParser.Parse(node)) {
            goals.Add(goal->Id, goal);
        }
    }
    const Ref<ConfigModel> config = _config;
    // Refills the existing model instead of making one, so other holders of it see the new goals.
    // The configuration must still be alive here.
    return _goals->Init(std::move(goals), config->Goals, _scriptEventDispatcher, _playerModel);
}

Ref<Attr> GoalsModelParser::Serialize(const Ref<GoalsModel>& goals) {
    auto list = Make<AttrList>();
    // Goals without progress have no entry, as GoalsModel makes one only when a condition holds.
    for (const auto& [id, goal] : goals->Goals()) {
        list->Add(_goalParser.Serialize(goal));
    }
    return list;
}
