/*
 * Counts a player's progress on one goal and guards its two steps, completion and claim. Each
 * validated repetition raises one counter, then CheckCompleted compares the counters with what the
 * conditions require. Completion goes through SetCompleted, which cannot be undone, and Claim
 * needs it first.
 */
#include "game/meta/goals/goal_model.h"

#include "engine/core/exception.h"
#include "engine/core/text/format.h"
#include "game/meta/economy/rewards/i_reward.h"
#include "game/meta/goals/conditions/i_model_condition.h"
#include "game/meta/goals/goal_exceptions.h"
#include "game/meta/model/model_error.h"

using namespace Velder;

GoalModel::GoalModel(std::string id, bool completed, bool claimed, Ref<GoalTypeModel> type,
                     std::vector<int> repetitionsValidated)
    : Id(std::move(id)),
      Claimed(claimed),
      TypeModel(std::move(type)),
      RepetitionsValidated(std::move(repetitionsValidated)),
      _completed(false) {
    // _completed starts as false above because this call throws when it is already true.
    SetCompleted(completed);
    // A longer saved list is kept as it is.
    if (RepetitionsValidated.size() < TypeModel->Conditions.size()) {
        RepetitionsValidated.resize(TypeModel->Conditions.size(), 0);
    }
    // Runs after the resize because it reads one counter per condition. A goal saved as open is
    // completed here if its counters already suffice.
    CheckCompleted();
}

void GoalModel::SetCompleted(bool completed) {
    if (_completed) {
        throw GoalCompletionException(Id);
    }
    _completed = completed;
}

void GoalModel::OnRepetitionValidated(int repetitionIndex) {
    if (repetitionIndex < 0 || repetitionIndex >= static_cast<int>(TypeModel->Conditions.size())) {
        throw InvalidOperationException(
            Format("Out of bounds trying to validate the condition {0} of the goal {1}", repetitionIndex, Id));
    }
    ++RepetitionsValidated[repetitionIndex];
    CheckCompleted();
}

void GoalModel::CheckCompleted() {
    // Lets counters keep rising after completion without SetCompleted throwing.
    if (_completed) {
        return;
    }
    for (std::size_t index = 0; index < TypeModel->Conditions.size(); ++index) {
        const int required = TypeModel->Conditions[index]->RequiredRepetitions();
        // A requirement of 0 does not hold the goal back; with 3 required, a count of 2 does.
        if (required != 0 && RepetitionsValidated[index] < required) {
            return;
        }
    }
    SetCompleted(true);
}

bool GoalModel::Claim(const Ref<PlayerModel>& playerModel) {
    if (!_completed) {
        throw GoalNotCompletedException(Id);
    }
    if (Claimed) {
        throw GoalAlreadyClaimedException(Id);
    }
    // A goal without a reward gives no error, so it is claimed at once.
    const Ref<ModelError> error = TypeModel->Reward ? TypeModel->Reward->Obtain(playerModel) : nullptr;
    Claimed = !error;
    return Claimed;
}
