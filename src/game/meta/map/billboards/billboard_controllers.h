#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "engine/ui/canvas/canvas.h"

#include <string>
#include <vector>

class BillboardsController;
class ICameraController;

namespace Velder {
class Transform;
class VelderEntity;
}

/// Where the panels over map objects sort among the map's world-space canvases: in front of the rest.
constexpr int kWorldSpaceBillboardSortingOrder = 1000;

/// A panel that belongs to a map object and keeps a readable size while the player zooms.
class BaseBillboardController : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BaseBillboardController>& type);

    virtual void Initialize(const Velder::Ref<ICameraController>& cameraController) {
        CameraController = cameraController;
    }
    /// Also sets up its canvas.
    virtual void Initialize(const Velder::Ref<ICameraController>& cameraController, Velder::RenderMode renderMode,
                            const std::string& sortingLayer, int sortingOrder);
    Velder::Vector3 InitialScale() const { return _initialScale; }
    Velder::Vector3 TargetAdjustedPosition() const;
    void ScaleBillboard();
    void ScaleChildren(Velder::Vector3 scale);

    Velder::Weak<Velder::VelderEntity> Target;
    Velder::Weak<ICameraController> CameraController;

protected:
    virtual void OnAwake();
    virtual void OnLateUpdate() {}

private:
    void Awake() override { OnAwake(); }
    void LateUpdate() override { OnLateUpdate(); }

    bool _allowScale = true;
    bool _scaleChildren = false;
    /// Whether it grows as the view widens.
    bool _inverseScaling = true;
    Velder::Vector3 _offset{0, 1.5f, 0};
    Velder::Ref<Velder::Canvas> _canvas;
    Velder::Vector3 _initialScale;
    std::vector<Velder::Ref<Velder::Transform>> _childs;
};

/// Stands in the world, and tilts to face the camera. One kept whole on screen steps aside from its own place where it
/// would stand past the left or right edge, as far as keeps some of it over what it belongs to, and hides where that
/// would leave it cut at the edge, as what it belongs to leaves the view, and where it would stand cut at the bottom
/// edge or partly under the HUD's bar at the top.
class WorldSpaceBillboardController final : public BaseBillboardController {
public:
    static void Describe(Velder::TypeBuilder<WorldSpaceBillboardController>& type);

    using BaseBillboardController::Initialize;
    void Initialize(const Velder::Ref<ICameraController>& cameraController, Velder::RenderMode renderMode,
                    const std::string& sortingLayer, int sortingOrder) override;

    /// Where it stands when it need not step aside, in its parent's space.
    Velder::Vector3 OwnPlace() const { return _aside ? _ownPlace : GetTransform()->LocalPosition(); }
    /// False while it hides rather than stand cut at the screen's edge or under the HUD's bar.
    bool IsShown() const { return _shown; }

    /// What spawned it, which knows how far the HUD's bar covers the screen's top.
    Velder::Weak<BillboardsController> Spawner;

private:
    void OnLateUpdate() override;
    void KeepWholeOnScreen(const Velder::Camera& camera);
    void Show(bool shown);

    bool _wholeOnScreen = false;
    /// In pixels, kept free at each side.
    float _screenMargin = 8;
    bool _aside = false;
    bool _shown = true;
    Velder::Vector3 _ownPlace;
    Velder::Vector3 _steppedTo;
};

/// Lies on a screen canvas, over the place where its target is seen.
class ScreenSpaceBillboardController final : public BaseBillboardController {
public:
    using BaseBillboardController::Initialize;
    void Initialize(const Velder::Ref<ICameraController>& cameraController) override;

private:
    void OnLateUpdate() override;
    void MoveOverTarget();
};
