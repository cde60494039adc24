#pragma once

#include "engine/core/event.h"
#include "game/meta/goals/goal_model.h"

namespace Tessaro::ScriptEvents {
class IScriptEventProcessor;
}

/// The player's goals. They advance each time the player's state has been read, and with script events.
class GoalsModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    using Table = Velder::OrderedMap<std::string, Velder::Ref<GoalModel>>;

    /// Drops the earlier goals and handlers, and waits for the player's state to be complete.
    Velder::Ref<GoalsModel> Init(Table goals, Velder::Ref<GoalsTypeModel> goalsConfig,
                                 Velder::Weak<Tessaro::ScriptEvents::IScriptEventProcessor> dispatcher,
                                 Velder::Weak<PlayerModel> playerModel);
    void Initialize(const Velder::Ref<PlayerModel>& playerModel);
    void Dispose() override { Cleanup(); }

    /// Those of which some condition has validated.
    const Table& Goals() const { return _goals; }
    Velder::Ref<GoalModel> GetGoalById(const std::string& goalId) const { return _goals.GetOr(goalId); }
    /// From 0 to 1; 0 for no goal.
    static float GetGoalProgress(const Velder::Ref<GoalModel>& goalModel);
    void ClaimGoal(const std::string& goalId);

    Velder::Event<const Velder::Ref<GoalModel>&> GoalCompleted;
    Velder::Event<const Velder::Ref<GoalModel>&> GoalClaimed;

private:
    using EventHandler = Velder::Callback<const std::string&, const Velder::Ref<Tessaro::Attributes::Attr>&>;

    bool ValidateGoalCompletion(const Velder::Ref<GoalTypeModel>& goalType);
    void RegisterGoalConditions(const Velder::Ref<GoalTypeModel>& goalType);
    void UnregisterGoalConditions(const Velder::Ref<GoalTypeModel>& goalType);
    void OnGoalMatched(const Velder::Ref<GoalTypeModel>& goalType, int goalIndex,
                       const Velder::Ref<Tessaro::Attributes::Attr>& eventData);
    Velder::Ref<GoalModel> ObtainGoalModel(const Velder::Ref<GoalTypeModel>& goalType);
    bool CheckGoalCompleted(const Velder::Ref<GoalModel>& goal);
    void Cleanup();

    Table _goals;
    Velder::Ref<GoalsTypeModel> _goalsConfig;
    Velder::Weak<Tessaro::ScriptEvents::IScriptEventProcessor> _dispatcher;
    Velder::Weak<PlayerModel> _playerModel;
    Velder::OrderedMap<Velder::Ref<IModelCondition>, EventHandler> _listenersByCondition;
};
