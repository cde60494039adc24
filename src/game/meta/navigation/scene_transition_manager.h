#pragma once

#include "engine/core/event.h"
#include "engine/scene/routine.h"

class ConfigModel;
class TransitionScreen;

namespace Tessaro::GUIControl {
class UIStackController;
class UIViewController;
}

/// Switches between the map and a level behind a screen that shows a hint.
class SceneTransitionManager final : public Velder::Object {
public:
    static constexpr const char* kMinTimeShowingHints = "MIN_TIME_SHOWING_HINTS";

    SceneTransitionManager(Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                           Velder::Weak<ConfigModel> config);

    /// The screen stays until `RemoveTransitionScreen`. `callback` runs once the scene has loaded, when the caller's
    /// own scene is long gone: its owner must outlive that.
    void GoToMatch3(const std::string& sceneName, Velder::Callback<> callback = {});
    void GoToMap(const std::string& sceneName, bool showCurrentLevel, Velder::Callback<> callback = {});
    /// Once the hint has been up for long enough.
    void RemoveTransitionScreen();

    /// A scripted overlay, whose animation says when it covers the screen and when it is over.
    void StartTransition(Velder::Callback<> callbackClose, Velder::Callback<> callbackFinish);
    void FinishTransition(const Velder::Callback<>& callback);
    void FinishAnimation();
    /// Unloads the assets that nothing holds any more.
    static void FreeResources();

    /// From the start of a switch until its screen is removed.
    bool IsInTransition = false;
    Velder::Event<> OnFinishTransition;

private:
    Velder::Routine SwitchToSceneCoroutine(std::string sceneName, Velder::Callback<> callback, bool needToRemoveScreen);
    Velder::Routine RemoveScreenAfterHint();
    void ShowScreen();
    void RemoveScreen();
    /// While the screen covers the whole screen, it draws over everything and the cameras beneath it draw nothing.
    void CoverScreen(bool covers);

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<ConfigModel> _config;
    Velder::Ref<Tessaro::GUIControl::UIViewController> _transitionScreen;
    Velder::Ref<TransitionScreen> _transitionScreenInstance;
    /// Counts the changes of scene begun, so that one knows when a later one has taken its screen over.
    int _changes = 0;
    bool _showCurrentLevel = false;
    bool _covering = false;
    /// The screen's own, while it covers.
    int _sortingLayer = 0;
    std::int64_t _timestampStart = 0;
};
