#pragma once

#include "engine/core/maths/geometry.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/tutorials/steps/tutorial_step_base.h"

class CameraManager;
class PlayerManager;

namespace Velder {
class Camera;
class VelderEntity;
}

/// Steps that act once and finish at once.
class TutorialStepEndTutorial final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override { Finish(); }
};

class TutorialStepCompleteMission final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

class TutorialStepDeselectBuildings final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

class TutorialStepDisableAutoSync final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

/// Tops the player's coins up to what the next part of the tutorial spends.
class TutorialStepGiveReward final : public TutorialStepBase {
public:
    static constexpr const char* kRequiredKey = "gold_required";
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

class TutorialStepOpenInfiniteLives final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

/// Plays the next level.
class TutorialStepOpenMatch3 final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;

private:
    void OnSceneLoaded();

    Velder::Weak<PlayerManager> _playerManager;
    int _currentLevel = 0;
};

class TutorialStepOpenMatch3InfoPopup final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

class TutorialStepOpenMissionsPopup final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

/// Tells the breeding screen which dragon to preselect.
class TutorialStepRequiredDragonBreeding final : public TutorialStepBase {
public:
    static constexpr const char* kRequiredLeftKey = "required_left";
    static constexpr const char* kRequiredRightKey = "required_right";
    static constexpr const char* kRequiredChildKey = "required_child";
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

/// Skips the rest of a breeding tutorial while the hatchery is busy.
class TutorialStepSkipBreeding final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

/// Skips the rest of a hatching tutorial while the hatchery is empty.
class TutorialStepSkipHatchTutorial final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

class TutorialStepSkipShowHatchingPopup final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
};

/// Waits until the popup that is on top when it begins has been hidden.
class TutorialStepWaitClose final : public TutorialStepBase {
public:
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;
    void OnEnd() override;

private:
    void OnClosePopup(const Velder::Ref<Tessaro::GUIControl::UIViewController>& controller,
                      Tessaro::GUIControl::UIViewController::ViewState state);

    Velder::Weak<Tessaro::GUIControl::UIViewController> _watched;
};

/// Flies the map's camera to a building, blocking touches meanwhile.
class TutorialStepCenterCamera final : public TutorialStepBase {
public:
    static constexpr const char* kZoomKey = "zoom";
    using TutorialStepBase::TutorialStepBase;
    void OnBegin() override;

private:
    void CenterCameraOn(Velder::Vector3 target, float zoom, const Velder::Bounds& subject);
    void OnArrived();

    Velder::Weak<CameraManager> _cameraManager;
    Velder::Ref<Velder::Camera> _mainCamera;
    Velder::Ref<Velder::VelderEntity> _screenBlocker;
};
