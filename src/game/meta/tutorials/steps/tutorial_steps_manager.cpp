/*
 * Builds the step lists of the configured tutorials up front, in the constructor through Reset,
 * and hands them out by name. A pointer from GetTutorialByName points into the table, so it must
 * not be kept across Reset or Dispose.
 */
#include "game/meta/tutorials/steps/tutorial_steps_manager.h"

#include "game/meta/tutorials/model/tutorials_type_model.h"
#include "game/meta/tutorials/steps/tutorial_step_base.h"

using namespace Velder;

TutorialStepsManager::TutorialStepsManager(Ref<TutorialsTypeModel> config, Weak<TrackManager> trackManager) {
    if (!config) {
        return;
    }
    _tutorialsConfig = std::move(config);
    _trackManager = trackManager;
    Reset();
}

void TutorialStepsManager::Reset() {
    _tutorials.Clear();
    if (!_tutorialsConfig) {
        return;
    }
    for (const auto& [name, rows] : *_tutorialsConfig) {
        Steps steps;
        for (int index = 0; index < rows->Count(); ++index) {
            // Rows without a step are dropped, so later steps move up.
            if (Ref<TutorialStepBase> step =
                    _tutorialStepsInitialization.CreateTutorialStep(rows->GetTutorialStep(index), _trackManager)) {
                steps.push_back(std::move(step));
            }
        }
        // A tutorial left without steps is still found, as an empty list.
        _tutorials.Set(name, std::move(steps));
    }
}

const TutorialStepsManager::Steps* TutorialStepsManager::GetTutorialByName(const std::string& name) const {
    return _tutorials.Find(name);
}
