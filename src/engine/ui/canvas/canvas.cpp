/*
 * Fits root canvases to the screen or in front of a camera, and answers for nested canvases by
 * asking their root. Enabled canvases stand in a shared list that the layout phase walks each
 * frame, fitting each one before the marked layouts are rebuilt. Changes to the mode, camera,
 * plane distance or parent fit the canvas at once as well. Fitting overwrites the rect transform,
 * so the placement it had is kept first and given back if the canvas becomes nested.
 */
#include "engine/ui/canvas/canvas.h"

#include "engine/core/borrowed_room.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/canvas/canvas_painter.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/layout/layout_rebuilder.h"

#include <typeinfo>
#include <utility>

namespace Velder {

namespace {

/// Keeps a canvas off its camera's clip planes, as a share of their distance.
constexpr float ClipPlaneClearance = 0.001f;

/// Counts the settings of canvases that decide through which camera they are picked.
std::uint64_t cameraSettingsVersion = 0;

// Filled by OnEnable and emptied by OnDisable. The references are weak, so a walk has to check
// each one.
std::vector<Weak<Canvas>>& EnabledCanvases() {
    static std::vector<Weak<Canvas>> canvases;
    return canvases;
}

[[maybe_unused]] const bool hooked = [] {
    FrameLoop::On(FramePhase::Layout).Add(&Canvas::ForceUpdateCanvases);
    return true;
}();

// Divides the parent's scale out of the wanted one: under a parent of 2, a world scale of 1 needs
// a local 0.5. An axis on which the parent is 0 takes the scale itself, which avoids a division by
// zero.
void SetWorldScale(Transform& transform, float scale) {
    Vector3 local = transform.Parent() ? transform.Parent()->LossyScale() : Vector3::One;
    for (int axis = 0; axis < 3; ++axis) {
        local[axis] = local[axis] == 0 ? scale : scale / local[axis];
    }
    transform.SetLocalScale(local);
}

} // namespace

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    // Data uses the canvas's own mode and camera, since GetRenderMode and WorldCamera answer for
    // the root.
    type.Property("renderMode", &Canvas::OwnRenderMode, &Canvas::SetRenderMode);
    type.Property("worldCamera", &Canvas::OwnCamera, &Canvas::SetWorldCamera);
    type.Field("planeDistance", &Canvas::_planeDistance);
    type.Property("sortingLayer", &Canvas::SortingLayerName, &Canvas::SetSortingLayerName);
    type.Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
    type.Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting);
    type.Field("coversScreen", &Canvas::coversScreen);
}
VELDER_REGISTER(Canvas);

void Canvas::ForceUpdateCanvases() {
    // The list may change while the canvases fit.
    static std::vector<Weak<Canvas>> room;
    BorrowedRoom canvases(room);
    canvases->assign(EnabledCanvases().begin(), EnabledCanvases().end());
    for (const Weak<Canvas>& canvas : *canvases) {
        if (canvas) {
            canvas->FitToScreen();
        }
    }
    // Comes after the fitting, so the layouts are worked out from this frame's canvas sizes.
    LayoutRebuilder::RebuildMarkedLayouts();
}

const Canvas& Canvas::Root() const {
    // Drawing and picking ask for it many times a frame: it is kept until the hierarchy's structure changes, and the
    // walk up reads the components directly, since a canvas is final and its exact type tells one.
    if (_root && _rootStructure == Transform::StructureVersion()) {
        return *_root;
    }
    const Canvas* root = this;
    for (const Transform* node = GetTransform()->Parent().Get(); node;) {
        const VelderEntity& entity = *node->Entity();
        const Canvas* found = nullptr;
        for (const Component* component : entity.Components()) {
            if (typeid(*component) == typeid(Canvas)) {
                found = static_cast<const Canvas*>(component);
                break;
            }
        }
        if (found) {
            // The walk goes on after a find, so the outermost canvas wins rather than the nearest.
            root = found;
        } else if (entity.IsDestroyed()) {
            break;
        }
        node = node->Parent().Get();
    }
    _root = root;
    _rootStructure = Transform::StructureVersion();
    return *root;
}

bool Canvas::IsRootCanvas() const {
    return &Root() == this;
}

Ref<Canvas> Canvas::RootCanvas() const {
    return const_cast<Canvas*>(&Root());
}

RenderMode Canvas::GetRenderMode() const {
    const Canvas& root = Root();
    // Camera mode without a camera acts as an overlay. Fit depends on this: it uses `_camera`
    // unchecked once GetRenderMode says ScreenSpaceCamera.
    const bool lacksCamera = root._renderMode == RenderMode::ScreenSpaceCamera && !root._camera;
    return lacksCamera ? RenderMode::ScreenSpaceOverlay : root._renderMode;
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    // Tells whoever kept an earlier CameraSettingsVersion that a camera found through this canvas
    // may no longer hold.
    ++cameraSettingsVersion;
    NoteSettingChanged();
    FitToScreen();
}

Ref<Camera> Canvas::WorldCamera() const {
    return Root()._camera;
}

void Canvas::SetWorldCamera(const Ref<Camera>& camera) {
    _camera = camera;
    ++cameraSettingsVersion;
    NoteSettingChanged();
    FitToScreen();
}

std::uint64_t Canvas::CameraSettingsVersion() {
    return cameraSettingsVersion;
}

Ref<Camera> Canvas::EventCamera() const {
    if (GetRenderMode() == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    const Ref<Camera> camera = WorldCamera();
    // Only a world space canvas can get here without a camera, since camera mode would have
    // counted as an overlay above.
    return camera ? camera : Camera::Main();
}

// Leaves cameraSettingsVersion alone, because the distance does not change which camera is used.
void Canvas::SetPlaneDistance(float distance) {
    _planeDistance = distance;
    NoteSettingChanged();
    FitToScreen();
}

float Canvas::ScaleFactor() const {
    const Ref<CanvasScaler> scaler = Root().GetComponent<CanvasScaler>();
    // A world space canvas is sized by its own transform, so the scaler has no say there.
    if (!scaler || !scaler->IsEnabled() || GetRenderMode() == RenderMode::WorldSpace) {
        return 1;
    }
    return scaler->ScaleFor(Screen::Size());
}

std::string Canvas::SortingLayerName() const {
    return SortingLayer::IdToName(_sortingLayer);
}

void Canvas::SetSortingLayerName(const std::string& name) {
    SetSortingLayerId(SortingLayer::Require(name));
}

void Canvas::OnEnable() {
    static int lastDrawIndex = 0;
    // Grows with every enabling, so a canvas that is switched off and on gets a higher index than
    // those enabled before.
    _drawIndex = ++lastDrawIndex;
    _painter = Make<CanvasPainter>(this);
    EnabledCanvases().emplace_back(this);
    FitToScreen();
    // Remembers what was reported to Camera, so that OnDisable takes back exactly that, even if
    // `coversScreen` or the mode has changed since.
    _coversCameras = coversScreen && GetRenderMode() == RenderMode::ScreenSpaceOverlay;
    if (_coversCameras) {
        Camera::CoverFromAbove(true);
    }
}

void Canvas::OnDisable() {
    _painter = nullptr;
    std::erase(EnabledCanvases(), this);
    if (std::exchange(_coversCameras, false)) {
        Camera::CoverFromAbove(false);
    }
}

void Canvas::OnTransformParentChanged() {
    // A canvas that has just become nested gets its own placement back, and the FitToScreen below
    // then leaves it alone. One that has become a root is fitted there.
    if (!IsRootCanvas()) {
        RestorePlacement();
    }
    FitToScreen();
}

void Canvas::FitToScreen() {
    if (IsActiveAndEnabled()) {
        Fit();
    }
}

void Canvas::FitToScreenWhileHidden() {
    // Asks only for IsEnabled, where FitToScreen wants the canvas active too.
    if (IsEnabled() && (GetRenderMode() != RenderMode::ScreenSpaceCamera || _camera)) {
        Fit();
    }
}

void Canvas::Fit() {
    if (!IsRootCanvas() || _renderMode == RenderMode::WorldSpace) {
        return;
    }
    RectTransform& rect = *GetRectTransform();
    // Saved only before the first fit; a later save would record the fitted values instead of the
    // original ones.
    if (!_ownPlacement) {
        _ownPlacement = {rect.AnchoredPosition(), rect.SizeDelta(), rect.LocalScale()};
    }
    // Size and scale cancel out: a 1920 by 1080 screen at factor 2 gives a rect of 960 by 540,
    // drawn at scale 2.
    const Vector2 size = Screen::Size() / ScaleFactor();
    rect.SetSizeWithCurrentAnchors(0, size.x);
    rect.SetSizeWithCurrentAnchors(1, size.y);

    Vector3 center = Screen::Size() / 2;
    Quaternion rotation;
    float scale = ScaleFactor();
    if (GetRenderMode() == RenderMode::ScreenSpaceCamera) {
        const Transform& eye = *_camera->GetTransform();
        // With clip planes at 1 and 1001 the clearance is 1, so the distance is held between 2 and
        // 1000.
        const float clearance = (_camera->farClipPlane - _camera->nearClipPlane) * ClipPlaneClearance;
        const float distance =
            Maths::Clamp(_planeDistance, _camera->nearClipPlane + clearance, _camera->farClipPlane - clearance);
        center = eye.Position() + eye.Forward() * distance;
        rotation = eye.Rotation();
        // Makes the canvas exactly as tall as the view at that distance: a view 10.8 units high
        // over 1080 canvas units gives 0.01.
        scale = _camera->ViewSizeAt(distance).y / size.y;
    }
    SetWorldScale(rect, scale);
    rect.SetRotation(rotation);
    // The position belongs to the pivot, so the offset from pivot to centre is scaled, turned and
    // taken off. On an 800 by 600 overlay at scale 1 with the pivot in the lower left corner, that
    // is (400, 300) - (400, 300), which is zero.
    rect.SetPosition(center - rotation * (rect.GetRect().Center() * scale));
}

void Canvas::RestorePlacement() {
    // The exchange empties the saved placement, so a second call does nothing and the next fit as
    // a root saves afresh.
    if (const std::optional<Placement> placement = std::exchange(_ownPlacement, std::nullopt)) {
        RectTransform& rect = *GetRectTransform();
        rect.SetLocalPosition(Vector3::Zero);
        rect.SetLocalRotation(Quaternion::Identity);
        rect.SetLocalScale(placement->scale);
        rect.SetSizeDelta(placement->sizeDelta);
        // Comes after the local position is zeroed, which would otherwise undo it.
        rect.SetAnchoredPosition(placement->anchoredPosition);
    }
}

} // namespace Velder
