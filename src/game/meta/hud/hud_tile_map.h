#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/map/billboards/billboards_controller.h"

#include <cstdint>
#include <string>
#include <vector>

class CameraManager;
class HUDPlayerResources;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Velder {
class Camera;
class Canvas;
class RectTransform;
class VelderEntity;
}

enum class HUDButtons { BattleButton, DragonButton, BreedingButton, HatchingButton, NewsButton, MissionsButton };

/// The top of the map's HUD. It hides while a full-screen view is stacked.
class HUDTileMap final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kLayerDefault = "Default";

    static void Describe(Velder::TypeBuilder<HUDTileMap>& type);

    Velder::Ref<Velder::Camera> Camera() const;
    void SetCameraManager(const Velder::Ref<CameraManager>& cameraManager);

    template <class T>
    Velder::Ref<T> SpawnWorldSpace(const Velder::Ref<Velder::VelderEntity>& prefab,
                                   const Velder::Ref<Velder::VelderEntity>& target) {
        return _billboardsController->SpawnWorldSpace<T>(prefab, target);
    }
    template <class T>
    Velder::Ref<T> SpawnScreenSpace(const Velder::Ref<Velder::VelderEntity>& prefab,
                                    const Velder::Ref<Velder::VelderEntity>& target) {
        return _billboardsController->SpawnScreenSpace<T>(prefab, _hudCanvas, target);
    }
    /// Takes a billboard's entity or one of its components.
    template <class T>
    void Remove(const Velder::Ref<T>& billboard) {
        BillboardsController::Remove(billboard);
    }
    void Remove(const Velder::Ref<Velder::VelderEntity>& billboard) { BillboardsController::Remove(billboard); }

    /// These two call back after the last has arrived, or at once when there is nothing to throw.
    void SpendStar(Velder::Callback<> callback, Velder::Vector3 position, int numberStars);
    void SpendResource(const std::string& resourceKey, Velder::Callback<> callback, Velder::Vector3 position,
                       int amount);
    /// Takes the name of one of the `HUDButtons`, in any case, and throws for any other.
    void ShowButton(const std::string& buttonName);

    const Velder::Ref<HUDPlayerResources>& ResourceBar() const { return _resourceBar; }
    /// Where the bar of counters at the top stands on the screen, in pixels from the bottom left; empty while hidden.
    Velder::Rect BarOnScreen() const;
    /// Where each of the HUD's buttons that shows stands on the screen, and each of the bar's counters with what
    /// stands out of it, in pixels from the bottom left.
    std::vector<Velder::Rect> PartsOnScreen() const;
    /// Which of those show, a bit each: it changes as a button or the bar comes or goes, which moves nothing.
    std::uint64_t PartsShown() const;
    void LoadResourceBarOnTop();
    void RestoreResourceBar();
    void OnShowHUD(bool isEmpty);
    void OnHideHUD();

private:
    void Awake() override;
    void OnDestroy() override;

    Velder::Ref<HUDPlayerResources> _resourceBar;
    Velder::Ref<Velder::Canvas> _parentCanvas;
    Velder::Ref<Velder::Canvas> _resourceCanvas;
    Velder::Ref<Velder::Canvas> _hudCanvas;
    Velder::Ref<BillboardsController> _billboardsController;
    Velder::Ref<Velder::VelderEntity> _missionsButton;
    Velder::Ref<Velder::VelderEntity> _battleButton;
    Velder::Ref<Velder::VelderEntity> _dragonButton;
    Velder::Ref<Velder::VelderEntity> _breedingButton;
    Velder::Ref<Velder::VelderEntity> _hatchingButton;
    Velder::Ref<Velder::VelderEntity> _newsButton;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _uiStackController;
    Velder::Weak<CameraManager> _cameraManager;
    Velder::Ref<Velder::RectTransform> _parentCanvasTransform;
    Velder::Vector3 _canvasCenterPoint;
    int _layer = 0;
};
