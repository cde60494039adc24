/*
 * Maps the step type text of a configuration row to a function that makes the matching step
 * object. The constructor fills the table, and CreateTutorialStep only reads it: it looks the row
 * up, makes the step and hands it the track manager. A new kind of step needs an entry here,
 * because a row without one yields no step.
 */
#include "game/meta/tutorials/steps/tutorial_steps_initialization.h"

#include "game/meta/tutorials/model/tutorial_step_type_model.h"
#include "game/meta/tutorials/steps/tutorial_action_steps.h"
#include "game/meta/tutorials/steps/tutorial_listening_steps.h"
#include "game/meta/tutorials/steps/tutorial_timed_steps.h"

using namespace Velder;

namespace {

// Gives the step classes one common signature, so that each instantiation fits the table's Factory
// type. The handle comes by value and is moved on into the step.
template <class Step>
Ref<TutorialStepBase> Build(Ref<TutorialStepTypeModel> row) {
    return Make<Step>(std::move(row));
}

} // namespace

TutorialStepsInitialization::TutorialStepsInitialization() {
    // A row's StepType must equal the key, whatever the class is called: "focus_object" makes a
    // TutorialStepClickInputField.
    _aStateTypes.Set("click_button", Build<TutorialStepClickButton>);
    _aStateTypes.Set("end_tutorial", Build<TutorialStepEndTutorial>);
    _aStateTypes.Set("show_mentor", Build<TutorialStepTextMentor>);
    _aStateTypes.Set("wait_time", Build<TutorialStepWaitTime>);
    _aStateTypes.Set("show_highlight_required_dragon", Build<TutorialStepRequiredDragon>);
    _aStateTypes.Set("required_dragon", Build<TutorialStepRequiredDragonBreeding>);
    _aStateTypes.Set("focus_object", Build<TutorialStepClickInputField>);
    _aStateTypes.Set("open_mission_popup", Build<TutorialStepOpenMissionsPopup>);
    _aStateTypes.Set("open_match3", Build<TutorialStepOpenMatch3>);
    _aStateTypes.Set("skip_hatch", Build<TutorialStepSkipHatchTutorial>);
    _aStateTypes.Set("wait_close", Build<TutorialStepWaitClose>);
    _aStateTypes.Set("complete_mission", Build<TutorialStepCompleteMission>);
    _aStateTypes.Set("skip_breeding", Build<TutorialStepSkipBreeding>);
    _aStateTypes.Set("disable_sync", Build<TutorialStepDisableAutoSync>);
    _aStateTypes.Set("give_reward", Build<TutorialStepGiveReward>);
    _aStateTypes.Set("open_infinite_popup", Build<TutorialStepOpenInfiniteLives>);
    _aStateTypes.Set("skip_egg_popup", Build<TutorialStepSkipShowHatchingPopup>);
    _aStateTypes.Set("mentor_dialogue", Build<TutorialStepCutsceneTextMentor>);
    _aStateTypes.Set("center_camera", Build<TutorialStepCenterCamera>);
    _aStateTypes.Set("click_building", Build<TutorialStepClickBuilding>);
    _aStateTypes.Set("deselect_buildings", Build<TutorialStepDeselectBuildings>);
    _aStateTypes.Set("open_match3_info_popup", Build<TutorialStepOpenMatch3InfoPopup>);
}

Ref<TutorialStepBase> TutorialStepsInitialization::CreateTutorialStep(const Ref<TutorialStepTypeModel>& row,
                                                                      Weak<TrackManager> trackManager) const {
    // A null row is not read; it leaves by the same way as an unknown type.
    const Factory* factory = row ? _aStateTypes.Find(row->StepType) : nullptr;
    if (!factory) {
        return nullptr;
    }
    Ref<TutorialStepBase> step = (*factory)(row);
    // Factories take only the row, so a step's constructor runs before it has a track manager.
    step->SetTrackManager(trackManager);
    return step;
}
