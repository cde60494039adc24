#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
} // namespace Tessaro::GUIControl
namespace Tessaro::Locale {
class Localization;
}

class GoalItemCell;
class PlayerManager;

/// Asks whether to give up a level that has seen a move; the level stands still meanwhile.
class PopupPause final : public Tessaro::GUIControl::UIViewController {
public:
    static constexpr const char* kLevelKey = "LID_MATCH3_LEVEL";
    static constexpr const char* kQuestionUnlimitedKey = "LID_MATCH3_PAUSE_QUESTION_UNLIMITED";

    static void Describe(Velder::TypeBuilder<PopupPause>& type);

    /// Stops the level's clock.
    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, int level);

    void OnContinue();
    void OnQuit();
    /// The back button carries on with the level, so that its clock runs again.
    void Close() override { OnContinue(); }

private:
    Velder::Ref<Tessaro::GUIControl::TQText> _textLevel;
    /// Says what leaving costs, which is nothing while lives are unlimited.
    Velder::Ref<Tessaro::GUIControl::TQText> _textQuestion;
    Velder::Ref<GoalItemCell> _goalItem;
    Velder::Ref<Velder::Transform> _containerGoalItems;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<Tessaro::Locale::Localization> _localzation;
    Velder::Ref<PlayerManager> _playerManager;
    int _level = 0;
    bool _closed = false;
};
