#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

/// Covers a change of scene with one hint, chosen among those that the configuration gives the level.
class TransitionHintsScreen final : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<TransitionHintsScreen>& type);

    /// Whether the hint is for the level ahead rather than the last one won.
    void Init(bool showCurrentLevel) { _showCurrentLevel = showCurrentLevel; }
    bool OnBeforeClose() override { return false; }

    std::vector<int> HintsSelected;

private:
    void OnAppeared() override;
    int ChooseHint() const;

    std::vector<Velder::Ref<Velder::VelderEntity>> _hints;
    bool _showCurrentLevel = false;
};

/// An overlay whose animation calls these two.
class TransitionScreen final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TransitionScreen>& type);

    void CloseScene() { OnCloseScreen.Raise(); }
    void FinishTransition() { OnFinishTransition.Raise(); }

    Velder::Event<> OnFinishTransition;
    Velder::Event<> OnCloseScreen;
};
