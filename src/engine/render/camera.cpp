/*
 * Keeps the enabled cameras in one list, from which the main camera, the drawing order and the
 * tests for covered cameras are all worked out, and converts points between world, viewport and
 * screen. OnEnable and OnDisable keep the list and raise a version that tells when a remembered
 * main camera is out of date. The projection and the viewport conversions all rest on ViewSizeAt,
 * which in turn takes its proportions from the target texture or, without one, the screen.
 */
#include "engine/render/camera.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/sort_in_place.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/scene/kept_search.h"

#include <algorithm>
#include <cmath>

namespace Velder {
namespace {

// In the order of enabling, which settles ties between cameras of equal depth.
std::vector<Weak<Camera>> enabledCameras;
std::uint64_t enabledVersion = 0;
/// How many of the things drawn over every camera hide the screen.
int coversFromAbove = 0;
/// Asked many times a frame (every canvas in the world without a camera of its own casts and draws through it): it is
/// looked for again once a camera has been switched on or off, or any entity retagged.
KeptSearch<Weak<Camera>> mainCamera;

} // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("depth", &Camera::depth);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("clearFlags", &Camera::clearFlags);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("coversScreen", &Camera::coversScreen);
}
VELDER_REGISTER(Camera);

Camera::Camera() = default;
Camera::~Camera() = default;

void Camera::OnEnable() {
    enabledCameras.emplace_back(this);
    ++enabledVersion;
}

void Camera::OnDisable() {
    std::erase(enabledCameras, Weak<Camera>(this));
    ++enabledVersion;
}

std::uint64_t Camera::EnabledVersion() {
    return enabledVersion;
}

Ref<Camera> Camera::Main() {
    const auto read = [](const Weak<Camera>&) {
        return KeptSearch<Weak<Camera>>::Readings{enabledVersion, VelderEntity::TagVersion()};
    };
    const auto search = [] {
        // When several enabled cameras have the tag, the one enabled first is taken; with none,
        // the result is empty.
        const auto tagged = std::ranges::find_if(
            enabledCameras, [](const Weak<Camera>& camera) { return camera->Entity()->Tag() == "MainCamera"; });
        return tagged == enabledCameras.end() ? Weak<Camera>() : *tagged;
    };
    return mainCamera.Get(read, search, [](const Weak<Camera>&) { return true; });
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras;
    All(cameras);
    return cameras;
}

void Camera::All(std::vector<Ref<Camera>>& cameras) {
    cameras.assign(enabledCameras.begin(), enabledCameras.end());
    // Equal depths must keep their order in the list, because IsCoveredByACamera decides by it
    // which camera draws later.
    StableSortInPlace(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
}

void Camera::CoverFromAbove(bool covers) {
    // A count and not a flag, since several covers may overlap. Each call with true needs exactly
    // one with false later, or the cameras stay covered or uncovered wrongly.
    coversFromAbove += covers ? 1 : -1;
}

bool Camera::IsCoveredFromAbove() {
    return coversFromAbove > 0;
}

bool Camera::IsCovered() const {
    // Neither kind of cover hides a camera that draws into a texture.
    return (IsCoveredFromAbove() && !targetTexture) || IsCoveredByACamera();
}

bool Camera::IsCoveredByACamera() const {
    if (targetTexture) {
        return false;
    }
    // Cameras of one depth draw in the order in which they were enabled.
    bool drawsLater = false;
    for (const Weak<Camera>& camera : enabledCameras) {
        // Turns true at this camera's own place, so only those after it count as later at equal
        // depth. If A and B share a depth and A was enabled first, B can cover A but A cannot
        // cover B.
        drawsLater |= camera.Get() == this;
        if (camera.Get() != this && camera->coversScreen && !camera->targetTexture &&
            (camera->depth > depth || (camera->depth == depth && drawsLater))) {
            return true;
        }
    }
    return false;
}

// One uncovered camera that shows the layer is enough to make the answer false.
bool Camera::IsLayerCovered(int layer) {
    bool seen = false;
    for (const Weak<Camera>& camera : enabledCameras) {
        if (camera->cullingMask.Contains(layer)) {
            if (!camera->IsCovered()) {
                return false;
            }
            seen = true;
        }
    }
    // A layer that no enabled camera shows does not count as covered.
    return seen;
}

// Gathers the numbers that decide where a world point lands on the screen. Without a camera only
// the screen's size goes in. The far plane is left out, as it does not move a point's place in the
// view.
Camera::View Camera::ViewOf(const Camera* camera) {
    const Vector2 screen = Screen::Size();
    if (!camera) {
        return {.numbers = {screen.x, screen.y}};
    }
    const Transform& eye = *camera->GetTransform();
    const Vector3 position = eye.Position();
    const Quaternion rotation = eye.Rotation();
    const Vector2 pixels = camera->PixelSize();
    return {.numbers = {screen.x, screen.y, position.x, position.y, position.z, rotation.x, rotation.y, rotation.z,
                        rotation.w, pixels.x, pixels.y, camera->orthographic ? 1.f : 0.f, camera->orthographicSize,
                        camera->fieldOfView, camera->nearClipPlane}};
}

Vector2 Camera::PixelSize() const {
    return targetTexture ? targetTexture->Size() : Screen::Size();
}

Rect Camera::PixelRect() const {
    return Rect::MinMax(Vector2::Zero, PixelSize());
}

float Camera::Aspect() const {
    const Vector2 size = PixelSize();
    return size.x / size.y;
}

Matrix4 Camera::WorldToCamera() const {
    const Quaternion inverse = GetTransform()->Rotation().Inverse();
    // Undoing a move followed by a turn means turning the negated position back too, so the
    // translation is rotated by the inverse. The scale is fixed at one, so that of the camera's
    // transform has no effect here.
    return Matrix4::TRS(inverse * -GetTransform()->Position(), inverse, Vector3::One);
}

Matrix4 Camera::Projection() const {
    if (!orthographic) {
        return Matrix4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
    }
    // An orthographic view has the same size at any distance, so 0 will do.
    const Vector2 half = ViewSizeAt(0) / 2;
    return Matrix4::Orthographic(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
}

Vector2 Camera::ViewSizeAt(float distance) const {
    // `orthographicSize` is half the height, and `fieldOfView` is the vertical angle in degrees.
    // At 90 degrees and distance 10 the height is 2 * 10 * tan(45°) = 20, and an aspect of 1.5
    // makes the width 30.
    const float height = 2 * (orthographic ? orthographicSize : distance * std::tan(fieldOfView * Maths::DegToRad / 2));
    return {height * Aspect(), height};
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 local = GetTransform()->InverseTransformDirection(point - GetTransform()->Position());
    const Vector2 view = ViewSizeAt(local.z);
    // In perspective the view shrinks to nothing at the camera's own plane, where the division
    // below has no meaning.
    if (view.y == 0) {
        return {0, 0, local.z};
    }
    // With a view 20 high, a point 5 above the centre gets 0.75. Behind a perspective camera the
    // view's size is negative and the point comes out mirrored, so callers must look at the sign
    // of z.
    return {local.x / view.x + 0.5f, local.y / view.y + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    // `point.z` is the distance ahead of the camera, as WorldToViewportPoint returns it.
    const Vector2 offCenter = (point.XY() - Vector2{0.5f, 0.5f}) * ViewSizeAt(point.z);
    return GetTransform()->Position() + GetTransform()->TransformDirection({offCenter, point.z});
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    return {point.XY() * PixelSize(), point.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Vector2 size = PixelSize();
    return {point.x / size.x, point.y / size.y, point.z};
}

Ray Camera::ViewportPointToRay(Vector3 point) const {
    // The sideways offset for each unit of depth. At 90 degrees and an aspect of 1, the right edge
    // gives 0.5 * 2 = 1, a ray at 45 degrees; orthographic rays all run parallel.
    const Vector2 slope = orthographic ? Vector2::Zero : (point.XY() - Vector2{0.5f, 0.5f}) * ViewSizeAt(1);
    // The ray starts on the near plane, so lengths along it are not measured from the camera
    // itself.
    return {ViewportToWorldPoint({point.XY(), nearClipPlane}),
            GetTransform()->TransformDirection(Vector3(slope, 1).Normalized())};
}

bool Camera::CanSee(const Bounds& bounds) const {
    // One bit for each side of the view; a box is out of sight when all its corners lie beyond one of them.
    const Matrix4 worldToClip = WorldToClip();
    // Starts with all bits set so that the first corner's bits pass through the first AND
    // unchanged.
    unsigned sidesAllAreBeyond = ~0u;
    for (const Vector3& corner : BoxCorners(bounds)) {
        const Vector4 clip = worldToClip * Vector4{corner.x, corner.y, corner.z, 1};
        unsigned beyond = 0;
        // Comparing with w instead of dividing by it keeps the test right for corners behind the
        // camera, where w is negative in perspective. The negated coordinates test the opposite
        // sides.
        for (const float coordinate : {clip.x, -clip.x, clip.y, -clip.y, clip.z, -clip.z}) {
            beyond = beyond << 1 | (coordinate > clip.w ? 1 : 0);
        }
        sidesAllAreBeyond &= beyond;
    }
    // Errs towards visible: a box outside the view whose corners are not all beyond the same side,
    // as can happen near an edge of the view, still counts as seen.
    return sidesAllAreBeyond == 0;
}

void Camera::Render() {
    Graphics::DrawCamera(this);
}

} // namespace Velder
