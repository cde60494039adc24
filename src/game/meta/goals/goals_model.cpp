/*
 * Runs the player's goals from load to claim. Init stores the data and waits for the player's
 * Initialized event; Initialize then checks each open goal against the player's state and
 * registers listeners for those still open. A matching event reaches OnGoalMatched, which counts
 * it and drops the listeners once the goal completes. _listenersByCondition records what is
 * registered, so that it can be taken back.
 */
#include "game/meta/goals/goals_model.h"

#include "framework/scriptevents/processor/i_script_event_processor.h"
#include "game/meta/goals/conditions/i_model_condition.h"
#include "game/meta/goals/goal_exceptions.h"
#include "game/meta/model/player_model.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Attributes::Attr;

Ref<GoalsModel> GoalsModel::Init(Table goals, Ref<GoalsTypeModel> goalsConfig,
                                 Weak<Tessaro::ScriptEvents::IScriptEventProcessor> dispatcher,
                                 Weak<PlayerModel> playerModel) {
    // Runs first, while the old player and dispatcher are still held, as the old subscriptions
    // must be removed from them.
    Cleanup();
    _goals = std::move(goals);
    _goalsConfig = std::move(goalsConfig);
    _dispatcher = std::move(dispatcher);
    _playerModel = std::move(playerModel);
    if (const Ref<PlayerModel> player = _playerModel) {
        player->Initialized.Add(this, &GoalsModel::Initialize);
    }
    return Ref<GoalsModel>(this);
}

void GoalsModel::Cleanup() {
    if (const Ref<PlayerModel> player = _playerModel) {
        player->Initialized.Remove(this, &GoalsModel::Initialize);
    }
    _playerModel = nullptr;
    _goals.Clear();
    if (const Ref<Tessaro::ScriptEvents::IScriptEventProcessor> dispatcher = _dispatcher) {
        for (const auto& [condition, handler] : _listenersByCondition) {
            dispatcher->UnregisterHandler(handler);
        }
    }
    _listenersByCondition.Clear();
}

void GoalsModel::Initialize(const Ref<PlayerModel>& playerModel) {
    if (!_goalsConfig || !_dispatcher) {
        return;
    }
    for (const auto& [id, goalType] : *_goalsConfig) {
        const Ref<GoalModel> goal = GetGoalById(id);
        if (goal && goal->Completed()) {
            continue;
        }
        // The state is checked before listening, so a goal that it completes gets no listeners.
        if (!ValidateGoalCompletion(goalType)) {
            RegisterGoalConditions(goalType);
        }
    }
}

// Counts one repetition for each condition that holds now. The record is made at the first one
// that does, so a goal without progress stays without a record and gives false.
bool GoalsModel::ValidateGoalCompletion(const Ref<GoalTypeModel>& goalType) {
    Ref<GoalModel> goal;
    for (std::size_t index = 0; index < goalType->Conditions.size(); ++index) {
        if (goalType->Conditions[index]->ValidateModel(_playerModel)) {
            if (!goal) {
                goal = ObtainGoalModel(goalType);
            }
            goal->OnRepetitionValidated(static_cast<int>(index));
        }
    }
    return goal && CheckGoalCompleted(goal);
}

void GoalsModel::RegisterGoalConditions(const Ref<GoalTypeModel>& goalType) {
    const Ref<Tessaro::ScriptEvents::IScriptEventProcessor> dispatcher = _dispatcher;
    for (std::size_t index = 0; index < goalType->Conditions.size(); ++index) {
        const Ref<IModelCondition>& condition = goalType->Conditions[index];
        // Keeps a condition from being registered twice when Initialize runs again.
        if (_listenersByCondition.Contains(condition)) {
            continue;
        }
        const int goalIndex = static_cast<int>(index);
        // Captures the goal type by value, so it lives as long as the handler; the index finds
        // both the condition and its counter.
        const EventHandler handler(this, [this, goalType, goalIndex](const std::string&, const Ref<Attr>& arguments) {
            OnGoalMatched(goalType, goalIndex, arguments);
        });
        _listenersByCondition.Add(condition, handler);
        dispatcher->RegisterHandler(condition, handler);
    }
}

void GoalsModel::UnregisterGoalConditions(const Ref<GoalTypeModel>& goalType) {
    const Ref<Tessaro::ScriptEvents::IScriptEventProcessor> dispatcher = _dispatcher;
    for (const Ref<IModelCondition>& condition : goalType->Conditions) {
        if (const EventHandler* handler = _listenersByCondition.Find(condition)) {
            if (dispatcher) {
                dispatcher->UnregisterHandler(*handler);
            }
            _listenersByCondition.Remove(condition);
        }
    }
}

void GoalsModel::OnGoalMatched(const Ref<GoalTypeModel>& goalType, int goalIndex, const Ref<Attr>& eventData) {
    // A match only brings the event here; ValidateEvent decides whether it counts.
    if (!goalType->Conditions[goalIndex]->ValidateEvent(_playerModel, eventData)) {
        return;
    }
    const Ref<GoalModel> goal = ObtainGoalModel(goalType);
    goal->OnRepetitionValidated(goalIndex);
    if (CheckGoalCompleted(goal)) {
        UnregisterGoalConditions(goalType);
    }
}

Ref<GoalModel> GoalsModel::ObtainGoalModel(const Ref<GoalTypeModel>& goalType) {
    if (const Ref<GoalModel> goal = GetGoalById(goalType->Id)) {
        return goal;
    }
    return _goals.Add(goalType->Id, Make<GoalModel>(goalType->Id, false, false, goalType));
}

bool GoalsModel::CheckGoalCompleted(const Ref<GoalModel>& goal) {
    // Raised on every call for a completed goal, so callers must stop once it returns true:
    // Initialize skips completed goals and OnGoalMatched drops the listeners.
    if (goal->Completed()) {
        GoalCompleted.Raise(goal);
    }
    return goal->Completed();
}

float GoalsModel::GetGoalProgress(const Ref<GoalModel>& goalModel) {
    if (!goalModel) {
        return 0;
    }
    if (goalModel->Completed()) {
        return 1;
    }
    int required = 0;
    for (const Ref<IModelCondition>& condition : goalModel->TypeModel->Conditions) {
        required += condition->RequiredRepetitions();
    }
    int validated = 0;
    for (const int count : goalModel->RepetitionsValidated) {
        validated += count;
    }
    // Counters can pass their requirement while other conditions are still open, so the ratio is
    // capped: 1 of 4 gives 0.25 and 5 of 4 gives 1. A total requirement of 0 counts as done and
    // avoids the division.
    return required == 0 ? 1.0f : std::min(1.0f, static_cast<float>(validated) / static_cast<float>(required));
}

void GoalsModel::ClaimGoal(const std::string& goalId) {
    const Ref<GoalModel> goal = GetGoalById(goalId);
    if (!goal) {
        throw GoalNotFoundException(goalId);
    }
    // Claim throws for a goal that is open or already claimed. When the reward reports an error no
    // event is raised, and a later call can try again.
    if (goal->Claim(_playerModel)) {
        GoalClaimed.Raise(goal);
    }
}
