/*
 * Runs two popups around a match-3 level: the screen with the coming level's goals, and an info
 * popup. Init puts the goals screen on the stack, looks the level up in the config and has
 * InitGoals fill the row, objectives first and the time last. FinishAnimation, registered by name
 * in Describe, ends the screen: it raises the event, pops the stack and switches off the layers'
 * camera. Both popups hold the stack weakly and test it before they pop.
 */
#include "game/match3/popups/goals_screen.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "engine/scene/instantiate.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/goal_item_cell.h"
#include "game/match3/popups/open_match3_info_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

using namespace Velder;
using Tessaro::GUIControl::UIStackController;

VELDER_REGISTER(GoalsScreen);
VELDER_REGISTER(OpenMatch3InfoPopup);

void GoalsScreen::Describe(TypeBuilder<GoalsScreen>& type) {
    type.Field("_containerGoalItems", &GoalsScreen::_containerGoalItems);
    type.Field("_goalItem", &GoalsScreen::_goalItem);
    type.Field("_containerNormalLevel", &GoalsScreen::_containerNormalLevel);
    type.Field("_containerHardLevel", &GoalsScreen::_containerHardLevel);
    type.Method("FinishAnimation", &GoalsScreen::FinishAnimation);
}

void GoalsScreen::Init(const Ref<UIStackController>& stack, const Ref<PlayerManager>& playerManager) {
    _stackController = stack;
    if (stack) {
        stack->PushImmediate(Ref<UIViewController>(this), true);
    }
    Ref<PuzzleLevelTypeModel> level;
    if (playerManager && playerManager->ConfigModel && playerManager->ConfigModel->PuzzleLevels) {
        // The coming level is one above the player's: with Level at 11 this looks up 12.
        level = playerManager->ConfigModel->PuzzleLevels->GetPuzzleLevelById(playerManager->PlayerModel->Level + 1);
    }
    InitGoals(level);
}

void GoalsScreen::InitGoals(const Ref<PuzzleLevelTypeModel>& level) {
    // Set before the test below, so that a level that is not found still leaves the normal look,
    // with an empty row.
    _containerNormalLevel->SetActive(true);
    _containerHardLevel->SetActive(false);
    if (!level) {
        return;
    }
    const std::pair<Match3ObjectiveType, int> objectives[] = {{level->Objective1Type, level->Objective1Amount},
                                                              {level->Objective2Type, level->Objective2Amount},
                                                              {level->Objective3Type, level->Objective3Amount}};
    // Read once for all objectives, because the icon of a kind can depend on the templates the
    // level names.
    const std::vector<std::string> levelGoals = GoalItemCell::LevelGoals("Levels/" + level->LevelPath);
    for (int i = 0; i < 3; ++i) {
        if (objectives[i].first != Match3ObjectiveType::NONE) {
            // The index is the objective's slot, not a running count: with only the first and
            // third set, the cells are numbered 1 and 3.
            AddGoal(objectives[i].first, objectives[i].second, i + 1, levelGoals);
        }
    }
    GoalItemCell::AddTimeCell(_goalItem, _containerGoalItems->GetTransform(), "Levels/" + level->LevelPath);
    _containerHardLevel->SetActive(level->IsHardLevel);
    _containerNormalLevel->SetActive(!level->IsHardLevel);
}

void GoalsScreen::AddGoal(Match3ObjectiveType type, int amount, int index, const std::vector<std::string>& levelGoals) {
    const Ref<GoalItemCell> cell = Velder::Instantiate(_goalItem);
    cell->Entity()->SetActive(true);
    cell->Entity()->SetName(Strings::Replace(cell->Entity()->Name(), "(Clone)", std::to_string(index)));
    cell->Init(type, amount, false, levelGoals);
    cell->GetTransform()->SetParent(_containerGoalItems->GetTransform(), false);
}

void GoalsScreen::FinishAnimation() {
    if (_finished) {
        return;
    }
    // Set before the event, so that a listener that leads back here cannot raise it again or pop a
    // second view.
    _finished = true;
    if (OnFinishAnimation.HasListeners()) {
        OnFinishAnimation.Raise();
    }
    if (_stackController) {
        _stackController->PopImmediate();
    }
    if (const Ref<Tessaro::GUIControl::UILayersController> layers = LayersController()) {
        layers->ForceDisableCamera();
    }
}

void OpenMatch3InfoPopup::Describe(TypeBuilder<OpenMatch3InfoPopup>& type) {
    type.Method("OnClose", &OpenMatch3InfoPopup::OnClose);
}

void OpenMatch3InfoPopup::Init(const Ref<UIStackController>& stack) {
    _stackController = stack;
    // Without a stack the popup is not pushed, and OnClose then has nothing to pop.
    if (stack) {
        stack->Push(Ref<UIViewController>(this), true);
    }
}

void OpenMatch3InfoPopup::OnClose() {
    if (_stackController) {
        _stackController->PopImmediate();
    }
}
