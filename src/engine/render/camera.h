#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/geometry.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

#include <array>

namespace Velder {

class RenderTexture;

/// What a camera leaves of the picture that lower cameras drew.
enum class CameraClearFlags {
    SolidColor,
    /// Keeps their colours and draws over them, however near their meshes are.
    Depth,
    Nothing,
};

/// A view of the scene along its entity's +z. Enabled cameras draw one over the other by rising depth.
///
/// Screen points are pixels and viewport points run from 0 to 1, both from the bottom left; the z of either is the
/// distance in front of the camera.
class Camera final : public Component {
public:
    static void Describe(TypeBuilder<Camera>& type);

    /// The first enabled camera tagged "MainCamera"; none when there is none.
    static Ref<Camera> Main();
    /// The enabled cameras in drawing order.
    static std::vector<Ref<Camera>> All();
    /// The same into a given vector, which keeps its room.
    static void All(std::vector<Ref<Camera>>& cameras);
    /// Differs from an earlier reading once a camera has been enabled or disabled since.
    static std::uint64_t EnabledVersion();

    Camera();
    ~Camera() override;

    /// What decides where a camera shows each point of the world, read exactly: the screen's size and, for a camera,
    /// its placement, its lens and the size of what it draws on. Two equal readings show every point at the same
    /// pixel, so what was worked out from one still holds at the other.
    struct View {
        std::array<float, 15> numbers{};

        bool operator==(const View&) const = default;
    };

    /// The reading of the camera's view, or of the screen's size alone with none.
    static View ViewOf(const Camera* camera);

    /// The size of the target texture, or else of the screen.
    Vector2 PixelSize() const;
    Rect PixelRect() const;
    float Aspect() const;

    /// Takes the entity's position and rotation, but not its scale.
    Matrix4 WorldToCamera() const;
    Matrix4 Projection() const;
    Matrix4 WorldToClip() const { return Projection() * WorldToCamera(); }
    /// The width and height of what it sees at a distance, in world units.
    Vector2 ViewSizeAt(float distance) const;

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    /// Rays start on the near plane.
    Ray ViewportPointToRay(Vector3 point) const;
    Ray ScreenPointToRay(Vector3 point) const { return ViewportPointToRay(ScreenToViewportPoint(point)); }
    /// Whether some of a box may lie in its view.
    bool CanSee(const Bounds& bounds) const;

    /// Whether an enabled camera that draws on the screen after it covers the screen, or something drawn over all the
    /// cameras does: it then draws nothing.
    bool IsCovered() const;
    /// Whether an enabled camera that draws on the screen after it covers the screen, whatever is drawn over them.
    bool IsCoveredByACamera() const;
    /// Says that something drawn over every camera, such as a canvas of the overlay, has come to hide the whole screen
    /// behind opaque pixels, or has stopped; every camera that draws on the screen is covered while one does.
    static void CoverFromAbove(bool covers);
    /// Whether something drawn over every camera hides the screen.
    static bool IsCoveredFromAbove();
    /// Whether the layer is seen by enabled cameras, all of them covered. The pictures of what lies on it then need
    /// not be read until one of them is uncovered.
    static bool IsLayerCovered(int layer);

    /// Draws into its target now, enabled or not.
    void Render();

    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    /// Vertical, in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    LayerMask cullingMask = LayerMask::All;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::Black;
    /// None draws on the screen.
    Ref<RenderTexture> targetTexture;
    /// Set while what it draws hides the whole screen behind opaque pixels, as a loading screen does. The cameras that
    /// draw on the screen before it are then covered.
    bool coversScreen = false;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Velder
