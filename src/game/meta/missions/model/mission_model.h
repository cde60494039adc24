#pragma once

#include "game/meta/missions/model/mission_type_model.h"

class HatchingManager;

/// A mission that the player has started.
class MissionModel final : public Velder::Object {
public:
    explicit MissionModel(Velder::Ref<MissionTypeModel> type, int currentStep = 0, bool progressPending = false,
                          bool isNew = true)
        : ProgressPending(progressPending), CurrentStep(currentStep), New(isNew), TypeModel(std::move(type)) {}

    int Id() const { return TypeModel->Id; }
    bool HasStepsLeft() const { return CurrentStep < TypeModel->Steps; }
    bool Completed() const { return !HasStepsLeft() && !ProgressPending; }
    bool WillBeCompleted() const { return CurrentStep >= TypeModel->Steps - 1; }
    float Progress() const { return TypeModel->Steps > 0 ? static_cast<float>(CurrentStep) / TypeModel->Steps : 1; }
    /// Of the step that is played next.
    std::string CurrentCutsceneName() const { return TypeModel->CutsceneNameByIdx(CurrentStep); }
    /// Played to its end, it gives an egg, which goes into the hatchery in place of what that holds: so its completion
    /// waits while the hatchery is busy.
    bool WaitsForTheHatchery(const HatchingManager* hatching) const;

    /// Its last paid step has been played, and the missions popup has yet to apply the completion.
    bool ProgressPending;
    /// It completed its island, whose reward is not paid yet. It is saved as pending, so that quitting loses nothing.
    bool IslandRewardPending = false;
    /// The number of steps done.
    int CurrentStep;
    /// Until the player has seen it in the list.
    bool New;
    const Velder::Ref<MissionTypeModel> TypeModel;
};
