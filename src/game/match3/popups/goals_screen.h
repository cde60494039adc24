/*
 * Declares the screen that lists a level's goals and closes itself once its animation calls
 * FinishAnimation.
 */
#pragma once

#include "engine/core/event.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/levels/match3_objective_type.h"

namespace Tessaro::GUIControl {
class UIStackController;
}

class GoalItemCell;
class PlayerManager;
class PuzzleLevelTypeModel;

/// Shows the goals of the coming level while its board is made. Its own animation ends it.
class GoalsScreen final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<GoalsScreen>& type);

    /// Pushes itself.
    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager);
    // Null leaves the normal look and no cells. Cells are added without clearing earlier ones, so
    // a second call would lengthen the row.
    void InitGoals(const Velder::Ref<PuzzleLevelTypeModel>& level);
    void AddGoal(Match3ObjectiveType type, int amount, int index, const std::vector<std::string>& levelGoals = {});
    void FinishAnimation();

    /// Only its animation closes it.
    bool OnBeforeClose() override { return false; }

    // Raised once at most, before the screen is popped, so listeners run while it is still on the
    // stack.
    Velder::Event<> OnFinishAnimation;

private:
    Velder::Ref<Velder::VelderEntity> _containerGoalItems;
    Velder::Ref<GoalItemCell> _goalItem;
    Velder::Ref<Velder::VelderEntity> _containerNormalLevel;
    Velder::Ref<Velder::VelderEntity> _containerHardLevel;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    // Makes later calls of FinishAnimation do nothing.
    bool _finished = false;
};
