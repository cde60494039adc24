#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

#include <array>

namespace Velder {
class Canvas;
}

namespace Tessaro::GUIControl {

class UIViewController;

/// Gives each visible view a camera, a layer and sorting orders, so that it is drawn above the flat and the 3D content
/// of those that appeared before it.
class UILayersController final : public Velder::VelderBehaviour {
    using ControllerRef = Velder::Ref<UIViewController>;
    using EntityRef = Velder::Ref<Velder::VelderEntity>;

public:
    enum class CameraType { GUI2D, GUI3D, UI_TOP };

    /// One UI camera and the single layer that it draws.
    class UICameraData final : public Velder::Object {
    public:
        static void Describe(Velder::TypeBuilder<UICameraData>& type);

        /// The entity that carries the camera.
        EntityRef Camera;
        std::string LayerName;
        CameraType Type = CameraType::GUI2D;
        int Depth = 0;
        int ElementsInCamera = 0;
        /// The number of `LayerName`, once the controller has woken.
        int Layer = 0;
    };

    static constexpr std::array<const char*, 10> LayerNames{"UI",        "GUILevel1",  "GUILevel2", "GUILevel3",
                                                            "GUILevel4", "GUILevel5",  "GUILevel6", "GUILevel7",
                                                            "GUILevel8", "GUILayerTop"};

    static void Describe(Velder::TypeBuilder<UILayersController>& type);

    /// The first canvas of each branch, appended to `canvases`.
    static std::vector<Velder::Ref<Velder::Canvas>>
    GetCanvasFromElement(const EntityRef& element, std::vector<Velder::Ref<Velder::Canvas>> canvases = {});
    /// Canvas units to one screen pixel.
    static Velder::Vector2 GetCanvasScale(const Velder::Ref<Velder::Canvas>& canvas);
    static Velder::Vector2 GetCanvasSize(const Velder::Ref<Velder::Canvas>& canvas);
    /// Leaves inactive branches alone.
    static void SetLayerRecursively(const EntityRef& entity, int layer);
    static void AssignCameraTo3DContainer(const EntityRef& container, const Velder::Ref<UICameraData>& camera);

    void Add(const ControllerRef& controller);
    void Remove(const ControllerRef& controller);
    void Add3DContainer(const ControllerRef& controller, const EntityRef& container);
    void Remove3DContainer(const ControllerRef& controller, const EntityRef& container);

    /// Hides the views that are visible now until what is displayed now (which may be nothing) is displayed again.
    void DisplayScene(const EntityRef& scene);
    /// Gives back the views that were hidden when that scene was left.
    void RemoveScene(const EntityRef& scene);

    /// None for a layer that no such camera draws.
    Velder::Ref<UICameraData> GetCameraDataByLayer(int layer) const;
    Velder::Ref<UICameraData> GetCameraDataTopByLayer(int layer) const;

    /// Keeps the on-top camera on until every view that asked for it has let go.
    void EnableCameraTop(const EntityRef& view);
    void DisableCameraTop(const EntityRef& view);
    void ForceDisableCamera();

private:
    using CameraRef = Velder::Ref<UICameraData>;

    static constexpr int FirstOrderOnTop = 100;

    static void PlaceElementFullScreen(const EntityRef& view, const UICameraData& camera);
    static void SetCanvasEnabled(const ControllerRef& controller, bool enabled);

    void Awake() override;
    void OnDestroy() override { _isBeingDestroyed = true; }

    void InitializeCamera(const CameraRef& data);
    void SetTopCameraActive(bool active);
    /// Switches the on-top camera off unless it is forced on.
    void ResetTopCamera();
    CameraRef CurrentCamera() const;
    void ActivateNextUILayer(CameraType type);
    void RefreshCameras();
    void ResetCameras();
    void AssignOnTop(const ControllerRef& controller);
    void AssignFlatContent(const ControllerRef& controller);
    void Assign3DContent(const ControllerRef& controller);
    void AssignCameraToUICanvas(const ControllerRef& controller, const CameraRef& camera, bool assign);
    void AssignOrderInCameraLayer(const EntityRef& view, bool onTop);
    bool IsOverlapped(const ControllerRef& controller) const;
    void OverlapPreviousControllers();
    void RemoveOverlap(const std::vector<ControllerRef>& controllers);
    void RemoveOverlappedScene(const EntityRef& scene);

    std::vector<CameraRef> _cameras;
    CameraRef _cameraUITop;
    /// Stacks, top last: the cameras that the running assignment has not taken yet, the next one on top, and those
    /// that it took, the current one on top.
    std::vector<CameraRef> _inactiveCameras;
    std::vector<CameraRef> _activeCameras;
    Velder::OrderedMap<int, CameraRef> _camerasByLayer;

    /// In the order in which they appeared.
    std::vector<ControllerRef> _controllers;
    Velder::OrderedMap<ControllerRef, CameraRef> _uiCameraByController;
    Velder::OrderedMap<ControllerRef, CameraRef> _3dCameraByController;
    Velder::OrderedMap<ControllerRef, std::vector<EntityRef>> _3dObjectsByController;
    /// Hidden behind a displayed scene.
    std::vector<ControllerRef> _overlappedControllers;
    /// By the scene that they were visible with, and those that were visible while no scene was displayed.
    Velder::OrderedMap<EntityRef, std::vector<ControllerRef>> _overlappedScenePrefabs;
    std::vector<ControllerRef> _actualSceneOverlappedControllers;
    EntityRef _lastDisplayedScene;
    std::vector<EntityRef> _onTopControllers;

    int _currentOrderInLayer = 0;
    int _currentOrderInLayerTop = FirstOrderOnTop;
    bool _isBeingDestroyed = false;
    bool _cameraOnTopForcedShown = false;
};

using UICameraData = UILayersController::UICameraData;

} // namespace Tessaro::GUIControl
