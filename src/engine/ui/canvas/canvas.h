#pragma once

#include "engine/ui/ui_behaviour.h"

namespace Velder {

class Camera;
class IDrawable;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// Draws the graphics below it, parents before children. Disabling it hides them and keeps them from being picked.
///
/// A root canvas in screen space fits its own rectangle to the screen. A canvas under another one takes its render
/// mode, camera and scale from the root, and its sorting too unless it overrides that.
class Canvas final : public UIBehaviour {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    /// Fits every canvas to the screen and rebuilds the layouts that wait, now instead of before drawing.
    static void ForceUpdateCanvases();

    bool IsRootCanvas() const;
    Ref<Canvas> RootCanvas() const;

    RenderMode GetRenderMode() const;
    void SetRenderMode(RenderMode mode);
    /// `ScreenSpaceCamera` without a camera works as an overlay.
    Ref<Camera> WorldCamera() const;
    void SetWorldCamera(const Ref<Camera>& camera);
    /// The camera through which it is picked: none for an overlay, the main one for a world canvas without its own.
    Ref<Camera> EventCamera() const;
    /// Differs from an earlier reading once any canvas's render mode or camera has been set since.
    static std::uint64_t CameraSettingsVersion();
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);
    /// Screen pixels to one unit of the canvas; see `CanvasScaler`.
    float ScaleFactor() const;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { SetHitSetting(_sortingOrder, order); }
    int SortingLayerId() const { return _sortingLayer; }
    void SetSortingLayerId(int id) { SetHitSetting(_sortingLayer, id); }
    std::string SortingLayerName() const;
    void SetSortingLayerName(const std::string& name);
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrides) { SetHitSetting(_overrideSorting, overrides); }

    /// Done for every root canvas before each frame is drawn.
    void FitToScreen();
    /// The same for a root canvas whose object does not show, as a HUD under a window that hides it: what measures it
    /// meanwhile, such as a toast that keeps under the HUD's bar, finds it where it would show on the screen as it is
    /// now, rather than as it was fitted when it last showed.
    void FitToScreenWhileHidden();

    /// Among canvases that sort alike, the one with the higher number is drawn later.
    int DrawIndex() const { return _drawIndex; }

    /// Set when what it draws hides the whole screen behind opaque pixels, as an intro's backdrop does. While such a
    /// canvas is enabled and drawn over the cameras, every camera is covered and draws nothing. Read when it is
    /// enabled.
    bool coversScreen = false;

private:
    /// What fitting to the screen overwrites, to be given back if the canvas is moved under another.
    struct Placement {
        Vector2 anchoredPosition;
        Vector2 sizeDelta;
        Vector3 scale;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    const Canvas& Root() const;
    /// Fits a root canvas to the screen, shown or not.
    void Fit();
    Ref<Camera> OwnCamera() const { return _camera; }
    RenderMode OwnRenderMode() const { return _renderMode; }
    void RestorePlacement();

    RenderMode _renderMode = RenderMode::ScreenSpaceCamera;
    Weak<Camera> _camera;
    float _planeDistance = 100;
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    int _drawIndex = 0;
    /// Whether it covers the cameras, from its enabling on.
    bool _coversCameras = false;
    std::optional<Placement> _ownPlacement;
    mutable const Canvas* _root = nullptr;
    mutable std::uint64_t _rootStructure = 0;
    Ref<IDrawable> _painter;
};

} // namespace Velder
