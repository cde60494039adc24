#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/map/camera/i_camera_controller.h"

namespace Tessaro::EventSystems {
class IActionEventSystem;
}

namespace Velder {
class Camera;
class PointerEventData;
struct Touch;
}

/// The geometry of panning, zooming, turning and gliding over the ground at y = 0. A subclass decides which gesture
/// does what.
class BaseCameraController : public Velder::VelderBehaviour, public ICameraController {
public:
    static constexpr int LeftMouseId = -1;
    static constexpr int RightMouseId = -2;

    static void Describe(Velder::TypeBuilder<BaseCameraController>& type);
    static float ClampAngle(float angle, float min, float max);

    bool Enabled() const override { return IsEnabled(); }
    void SetEnabled(bool enabled) override { Velder::VelderBehaviour::SetEnabled(enabled); }
    Velder::Ref<Tessaro::EventSystems::IActionEventSystem> EventSystem() const override { return _eventSystem; }
    /// Connects at once, even while disabled.
    void SetEventSystem(const Velder::Ref<Tessaro::EventSystems::IActionEventSystem>& eventSystem) override;
    float PercentageZoom() const override;
    float MinZoom() const override { return _minStaticZoom; }
    float MaxZoom() const override { return _maxStaticZoom; }
    Velder::Ref<Velder::Camera> Camera() const override { return _camera; }

    /// The view against the one that it woke with; more shows more of the map.
    float AccumZoom() const;
    float DefaultCameraSize() const { return _originalOrthoSize; }
    Velder::Vector3 TargetCenter() const { return _targetCenter; }
    /// Aims at the point from the present distance.
    void SetTargetCenter(Velder::Vector3 center);
    /// The width and the depth of the ground in view.
    Velder::Vector2 CalculateCurrentCameraWidthAndHeight() const;
    Velder::Vector2 WorldUnitsPerScreenUnit() const;
    Velder::Vector3 ScreenDelta2CameraDelta(Velder::Vector2 screenDelta) const;

    void DoPan(Velder::Vector2 screenDelta) { MovePosition(ScreenDelta2CameraDelta(screenDelta)); }
    void UpdatePan2Touches(const Velder::Touch& touch0, const Velder::Touch& touch1);
    void MovePosition(Velder::Vector3 delta);
    virtual Velder::Vector3 ClampPositionInsideBounds(Velder::Vector3 position) const { return position; }
    /// So for a view of that orthographic size, where it is not the camera's now, as for where a flight ends.
    virtual Velder::Vector3 ClampViewInsideBounds(Velder::Vector3 position, float) const {
        return ClampPositionInsideBounds(position);
    }
    /// Brings the view back inside the limits that a pan keeps, where a zoom, a turn or a screen of another shape left
    /// it reaching past them. Nothing before the controller has woken.
    void KeepInsideBounds();

    void UpdateZoom(const Velder::Touch& touch0, const Velder::Touch& touch1, bool translate);
    /// `translate` keeps the ground under `screenPoint` in place.
    void DoZoom(float zoomFactor, Velder::Vector2 screenPoint, bool translate);
    /// The factor, reduced so that `AccumZoom` stays in the range.
    float SetZoomBetweenLimits(float zoomFactor, float min, float max) const;
    void ScaleOrthoSize(float zoomLevel);
    /// Scales the view and the size that its zoom counts from alike, for a screen of another shape.
    void Reframe(float factor);

    void UpdateRotation(const Velder::Touch& touch0, const Velder::Touch& touch1);
    float GetRotationAngle(const Velder::Touch& touch0, const Velder::Touch& touch1) const;
    Velder::Vector3 GetPivotPos(const Velder::Touch& touch0, const Velder::Touch& touch1) const;
    /// About the vertical through the pivot.
    void DoRotate(Velder::Vector3 pivot, float degrees);
    void DoRotateAround(Velder::Vector3 center, Velder::Vector2 angles);

protected:
    virtual void OnDragTwoTouches(const Velder::Touch& touch0, const Velder::Touch& touch1) {}
    virtual void OnDragOneTouch(const Velder::Touch& touch) {}
    virtual void OnDragLeftMouse(Velder::PointerEventData& eventData) {}
    virtual void OnDragRightMouse(Velder::PointerEventData& eventData) {}
    virtual void OnScrollWheel(Velder::PointerEventData& eventData) {}
    void Awake() override;
    void Update() override;

    /// The ground point at which the drag began.
    Velder::Vector3 _pivot;

private:
    void OnEnable() override { ConnectEventSystem(); }
    void OnDisable() override { DisconnectEventSystem(); }
    void ConnectEventSystem();
    void DisconnectEventSystem();
    void OnBeginDrag(Velder::PointerEventData& eventData);
    void OnEndDrag(Velder::PointerEventData& eventData) { _usingInertia = true; }
    void OnDragMain(Velder::PointerEventData& eventData);
    void OnScroll(Velder::PointerEventData& eventData) { OnScrollWheel(eventData); }
    float DistanceToGround() const;
    Velder::Vector2 CalculateCurrentCameraWidhAndHeightOrtho() const;
    Velder::Vector2 CalculateCurrentCameraWidthAndHeightPerpective() const;

    Velder::Ref<Velder::Camera> _camera;
    Velder::Weak<Tessaro::EventSystems::IActionEventSystem> _eventSystem;
    bool _eventSystemIsConnected = false;
    float _camSinAngle = 0;
    float _originalOrthoSize = 0;
    float _originalFieldOfView = 0;
    float _originalDistance = 0;
    float _minStaticZoom = 0.1f;
    float _maxStaticZoom = 1.1f;
    /// Whether zooming changes the lens rather than the distance.
    bool _usingFovZoom = true;
    float _rotationFactor = 1;
    /// The limits of the pitch in `DoRotateAround`.
    float _minYAxis = 2;
    float _maxYAxis = 80;
    Velder::Vector3 _targetCenter;
    Velder::Vector3 _velocity;
    bool _usingInertia = false;
    /// What is left of the speed after each frame of gliding.
    float _inertiaRatio = 0.75f;
};
