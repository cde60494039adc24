/*
 * Fits cameras, backdrops and a pointing arrow to the screen by polling each frame, so a resized
 * window needs no notice. The camera derives its height from the screen's shape, and a backdrop
 * then scales its sprite to cover the view of its parent camera. A piece under a backdrop makes
 * that backdrop fit first and places itself from the returned view, picture and factor. The
 * movement and arrow behaviours stand alone and share no state with these.
 */
#include "game/meta/map/scene_components.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Velder;

namespace {

// Compared with a squared length, so the shortest step that turns the entity is about 0.032 units
// in one frame.
constexpr float kLeastMovement = 0.001f;
constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

} // namespace

void AdaptCameraSize::Describe(TypeBuilder<AdaptCameraSize>& type) {
    type.Field("screenResolution", &AdaptCameraSize::screenResolution);
}
VELDER_REGISTER(AdaptCameraSize);

void AdaptCameraSize::Awake() {
    _camera = GetComponent<Camera>();
    Adapt();
}

void AdaptCameraSize::Update() {
    Adapt();
    const Ref<Transform> transform = GetTransform();
    transform->SetLocalPosition({static_cast<float>(Screen::Width()) * 0.5f, 0, transform->LocalPosition().z});
}

void AdaptCameraSize::Adapt() {
    if (_camera) {
        // Orthographic size is half the view's height. With 1024 units on a 2048 by 1536 screen it
        // is 1024 / 2048 * 1536 * 0.5 = 384, a view 768 tall and 1024 wide.
        _camera->orthographicSize =
            screenResolution / static_cast<float>(Screen::Width()) * static_cast<float>(Screen::Height()) * 0.5f;
    }
}

void CoverCameraView::Describe(TypeBuilder<CoverCameraView>& type) {
    type.Field("fitExactly", &CoverCameraView::fitExactly);
}
VELDER_REGISTER(CoverCameraView);

std::optional<CoverCameraView::Fitted> CoverCameraView::Fit() {
    const Ref<SpriteRenderer> sprite = GetComponent<SpriteRenderer>();
    const Ref<Camera> camera = GetTransform()->Parent() ? GetTransform()->Parent()->GetComponent<Camera>() : nullptr;
    if (!sprite || !camera || !camera->orthographic) {
        return std::nullopt;
    }
    const Ref<Transform> transform = GetTransform();
    // Taken once, before the first scaling. Read again later it would hold an earlier factor, and
    // the fittings would compound.
    if (!_ownScale) {
        _ownScale = transform->LocalScale();
    }
    if (_ownScale->x == 0) {
        return std::nullopt;
    }
    // The bounds include the factor applied last time, so it is divided out: own scale 2, scale
    // now 3 and bounds 30 wide give 20. Fitting twice in a frame therefore gives the same result.
    const Vector3 covered = sprite->WorldBounds().size / (transform->LocalScale().x / _ownScale->x);
    const Vector2 view{2 * camera->orthographicSize * camera->Aspect(), 2 * camera->orthographicSize};
    if (covered.x <= 0 || covered.y <= 0) {
        return std::nullopt;
    }
    // The larger ratio covers both sides. A view of 20 by 10 over a picture of 16 by 12 gives
    // max(1.25, 0.83) = 1.25; the smaller would leave strips bare.
    const float least = std::max(view.x / covered.x, view.y / covered.y);
    const float factor = fitExactly ? least : std::max(1.f, least);
    transform->SetLocalScale(*_ownScale * factor);
    return Fitted{view, covered.XY(), factor};
}

void BackdropPiece::Describe(TypeBuilder<BackdropPiece>& type) {
    type.Field("corner", &BackdropPiece::corner);
    type.Field("offset", &BackdropPiece::offset);
    type.Field("narrowest", &BackdropPiece::narrowest);
}
VELDER_REGISTER(BackdropPiece);

void BackdropPiece::LateUpdate() {
    const Ref<Transform> parent = GetTransform()->Parent();
    const Ref<CoverCameraView> backdrop = parent ? parent->GetComponent<CoverCameraView>() : nullptr;
    // The backdrop is fitted first, so that a frame that changes the view's shape places the piece in the new one.
    const std::optional<CoverCameraView::Fitted> fitted = backdrop ? backdrop->Fit() : std::nullopt;
    if (!fitted || fitted->factor <= 0 || narrowest <= 0) {
        return;
    }
    // How much larger than its own size the picture is drawn in a view as tall as it, or as wide as `narrowest` asks.
    const float drawn = std::min(fitted->view.y, fitted->view.x / narrowest) / fitted->picture.y;
    const Vector3 parentScale = parent->LocalScale();
    const Vector3 parentPosition = parent->LocalPosition();
    // Counted from the view's centre: corner (1, 1) of a 20 by 10 view is (10, 5).
    const Vector2 seenCorner{(corner.x - 0.5f) * fitted->view.x, (corner.y - 0.5f) * fitted->view.y};
    const Ref<Transform> transform = GetTransform();
    // The piece is the backdrop's child, so distances in the camera's space are divided by the
    // backdrop's scale. The offset is already in the backdrop's own units and only needs the
    // fitting factor taken out.
    transform->SetLocalPosition({(seenCorner.x - parentPosition.x) / parentScale.x + offset.x * drawn / fitted->factor,
                                 (seenCorner.y - parentPosition.y) / parentScale.y + offset.y * drawn / fitted->factor,
                                 transform->LocalPosition().z});
    // Cancels the backdrop's factor: drawn at 1 under a factor of 2, the piece gets a local scale
    // of 0.5.
    transform->SetLocalScale(Vector3::One * (drawn / fitted->factor));
    const Ref<SpriteRenderer> picture = GetComponent<SpriteRenderer>();
    const Ref<SpriteRenderer> whole = parent->Entity()->GetComponent<SpriteRenderer>();
    if (picture && whole) {
        picture->SetAlpha(whole->Alpha());
    }
}

void AlignToMovement::Describe(TypeBuilder<AlignToMovement>& type) {}
VELDER_REGISTER(AlignToMovement);

void AlignToMovement::Awake() {
    _transform = GetTransform();
}

void AlignToMovement::Start() {
    // Without this the first frame would measure its movement from the origin and turn the entity
    // wrongly.
    _lastPos = _transform->Position();
}

void AlignToMovement::LateUpdate() {
    const Vector3 position = _transform->Position();
    const Vector3 movement = position - _lastPos;
    // Stored even when the step is too short to turn, so slow drift does not add up to a turn.
    _lastPos = position;
    if (movement.SqrMagnitude() > kLeastMovement) {
        _transform->SetRotation(Quaternion::LookRotation(movement.Normalized()));
    }
}

void ArrowIndicator::Describe(TypeBuilder<ArrowIndicator>& type) {
    type.Field("_camera", &ArrowIndicator::_camera);
    type.Field("_target", &ArrowIndicator::_target);
    type.Field("offsetViewportX", &ArrowIndicator::offsetViewportX);
    type.Field("offsetViewportY", &ArrowIndicator::offsetViewportY);
    type.Field("percentViewportX", &ArrowIndicator::percentViewportX);
    type.Field("percentViewportY", &ArrowIndicator::percentViewportY);
}
VELDER_REGISTER(ArrowIndicator);

void ArrowIndicator::Update() {
    if (!_active || !_camera || !_target) {
        return;
    }
    const Vector3 seen = _camera->WorldToViewportPoint(_target->Position());
    const bool inside = seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1;
    // A target in view or nearer than the near plane leaves the arrow as it last stood.
    if (seen.z < _camera->nearClipPlane || inside) {
        return;
    }
    // With x before y the angle runs clockwise from straight up: a target directly to the right
    // gives 90 degrees, hence the minus for the z rotation.
    const float angle = std::atan2(seen.x - 0.5f, seen.y - 0.5f);
    const Ref<Transform> transform = GetTransform();
    transform->SetLocalEulerAngles({0, 0, -angle * kDegreesPerRadian});
    // A point on a circle of radius 0.5 about the view's centre, (1, 0.5) for a target to the
    // right, set just beyond the near plane so that it is not clipped.
    transform->SetPosition(_camera->ViewportToWorldPoint(
        {std::sin(angle) * 0.5f + 0.5f, std::cos(angle) * 0.5f + 0.5f, _camera->nearClipPlane + 0.01f}));
    const Vector3 local = transform->LocalPosition();
    // The limits are local units either side of the parent's origin and must not be negative; at 0
    // the arrow stays on that axis.
    transform->SetLocalPosition({std::clamp(local.x, -percentViewportX, percentViewportX),
                                 std::clamp(local.y, -percentViewportY, percentViewportY), local.z});
}
