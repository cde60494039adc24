#include "game/meta/navigation/scene_transition_manager.h"

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture/texture.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/transition_screens.h"
#include "game/meta/scenery/velder_entity_utils.h"

#include <limits>

using namespace Velder;
using namespace Tessaro::GUIControl;
using Tessaro::Dependency::Services;
using Tessaro::Utils::TimeUtils::Timestamp;

SceneTransitionManager::SceneTransitionManager(Weak<UIStackController> stackController, Weak<ConfigModel> config)
    : _stackController(stackController), _config(config) {}

void SceneTransitionManager::GoToMatch3(const std::string& sceneName, Callback<> callback) {
    _showCurrentLevel = true;
    Services::Instance()->StartRoutine(SwitchToSceneCoroutine(sceneName, callback, false));
}

void SceneTransitionManager::GoToMap(const std::string& sceneName, bool showCurrentLevel, Callback<> callback) {
    _showCurrentLevel = showCurrentLevel;
    Services::Instance()->StartRoutine(SwitchToSceneCoroutine(sceneName, callback, true));
}

Routine SceneTransitionManager::SwitchToSceneCoroutine(std::string sceneName, Callback<> callback,
                                                       bool needToRemoveScreen) {
    const int change = ++_changes;
    ShowScreen();
    // The screen draws over everything from its first frame: over what the old scene draws above its own screens
    // until it goes, such as the coins of a won level on their way to the bar, and then over the new scene while the
    // pictures that it shows again come back to the device behind the screen, a few a frame, so that its first
    // frame finds them there instead of waiting for them all at once.
    CoverScreen(true);
    // The empty scene in between lets the old scene go before the new one wakes.
    co_yield SceneManager::LoadSceneAsync("LoadingScene");
    const Ref<SceneLoad> load = SceneManager::LoadSceneAsync(sceneName);
    co_yield load;
    // What the old scene alone held goes with it, such as the designs of the levels played, which would otherwise
    // stay one more with each new level.
    FreeResources();
    // The new scene's objects read what the callback sets up in the frame after they wake (the board reads the
    // level to play), so it runs before any wait.
    Debug::Guard(callback);
    // Where no frame is drawn no picture comes, so the screen waits a few seconds at most. Meanwhile the pictures
    // that the new scene shows for the first time, such as a board's backdrop and pieces, are read behind the screen
    // as well, or the first frames that drew them would wait for each in turn while the screen's dragons stand still.
    constexpr double kMostWaitForPictures = 3;
    const double giveUp = Time::RealtimeSinceStartup() + kMostWaitForPictures;
    co_yield WaitUntil([giveUp] {
        Graphics::ReadAheadForCoveredCameras();
        return !Texture::AreComingBack() || Time::RealtimeSinceStartup() >= giveUp;
    });
    // A change begun meanwhile, by the callback or by the new scene as it woke, owns the screen now.
    if (change != _changes) {
        co_return;
    }
    CoverScreen(false);

    if (needToRemoveScreen || !load) {
        RemoveScreen();
    }
}

void SceneTransitionManager::ShowScreen() {
    CoverScreen(false);
    _stackController->Clear();
    IsInTransition = true;
    _timestampStart = Timestamp();

    const auto screen = VelderEntityUtils::SpawnPrefabResource<TransitionHintsScreen>("Loading/LoadingHintsScreen");
    screen->Init(_showCurrentLevel);
    _transitionScreen = screen;
    _stackController->PushImmediate(_transitionScreen);
}

void SceneTransitionManager::CoverScreen(bool covers) {
    const Ref<Canvas> canvas = _transitionScreen ? _transitionScreen->GetComponent<Canvas>() : nullptr;
    if (!canvas || covers == _covering) {
        return;
    }
    _covering = covers;
    // The new scene's own screens, which it shows as it wakes, would draw over it.
    if (covers) {
        _sortingLayer = canvas->SortingLayerId();
    }
    canvas->SetSortingLayerId(covers ? std::numeric_limits<int>::max() : _sortingLayer);
    if (const Ref<Camera> camera = canvas->WorldCamera()) {
        camera->coversScreen = covers;
    }
}

void SceneTransitionManager::RemoveTransitionScreen() {
    if (_transitionScreen) {
        Services::Instance()->StartRoutine(RemoveScreenAfterHint());
    }
}

Routine SceneTransitionManager::RemoveScreenAfterHint() {
    const Ref<UIViewController> screen = _transitionScreen;
    const auto elapsed = static_cast<float>(Timestamp() - _timestampStart);
    co_yield WaitSeconds(std::max(0.f, _config->GetFloatGlobal(kMinTimeShowingHints) - elapsed));
    if (screen == _transitionScreen) {
        RemoveScreen();
    }
}

void SceneTransitionManager::RemoveScreen() {
    CoverScreen(false);
    // The screen's backdrop leaves the device once the screen has gone. What the device still holds of it from the
    // frames that drew it would make the scene's third frame wait tens of milliseconds for the device to give it up,
    // a hitch in what begins to move there; given up before this frame is drawn, while the still screen shows, it
    // goes at once.
    if (_transitionScreen) {
        Graphics::ReclaimBeforeThisFramesDraw();
    }
    if (const Ref<UIViewController> screen = std::exchange(_transitionScreen, nullptr)) {
        _stackController->RemoveScreen(screen);
    }
    FinishAnimation();
}

void SceneTransitionManager::FinishAnimation() {
    IsInTransition = false;
    OnFinishTransition.Raise();
}

void SceneTransitionManager::FreeResources() {
    Resources::UnloadUnused();
}

void SceneTransitionManager::StartTransition(Callback<> callbackClose, Callback<> callbackFinish) {
    _transitionScreenInstance = VelderEntityUtils::SpawnPrefabResource<TransitionScreen>("Loading/TransitionScreen");
    _transitionScreenInstance->OnCloseScreen.Add(callbackClose);
    _transitionScreenInstance->OnFinishTransition.Add(this,
                                                      [this, callbackFinish] { FinishTransition(callbackFinish); });
}

void SceneTransitionManager::FinishTransition(const Callback<>& callback) {
    if (const Ref<TransitionScreen> overlay = std::exchange(_transitionScreenInstance, nullptr)) {
        callback();
        Destroy(overlay->Entity());
    }
}
