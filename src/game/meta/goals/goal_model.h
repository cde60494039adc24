#pragma once

#include "game/meta/goals/goals_type_model.h"

class PlayerModel;

/// The player's progress on one goal, which is completed and then claimed, never the other way.
class GoalModel final : public Velder::Object {
public:
    GoalModel(std::string id, bool completed, bool claimed, Velder::Ref<GoalTypeModel> type,
              std::vector<int> repetitionsValidated = {});

    bool Completed() const { return _completed; }
    /// Throws `GoalCompletionException` once it is completed.
    void SetCompleted(bool completed);
    /// Counts one repetition of the condition at that position.
    void OnRepetitionValidated(int repetitionIndex);
    void CheckCompleted();
    /// False when the reward reports an error; the claim can then be tried again.
    bool Claim(const Velder::Ref<PlayerModel>& playerModel);

    const std::string Id;
    bool Claimed;
    const Velder::Ref<GoalTypeModel> TypeModel;
    /// One counter for each condition.
    std::vector<int> RepetitionsValidated;

private:
    bool _completed;
};
