#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "game/match3/kit/grid/area.h"

#include <optional>

namespace Velder {
class Camera;
class SpriteRenderer;
}

/// Covers a screen edge that a deep level scrolls across, from the edge to where the cells in play begin, so that what
/// lies beyond them shows only faintly and nothing of it is taken for part of the board. Beyond the field that the
/// board is fitted in, under the level's counters, its cover hides those rows whole.
class CameraMask final : public Velder::VelderBehaviour {
public:
    enum class CameraCorner { LEFT, RIGHT, BOTTOM, TOP };

    static constexpr float kOffsetZ = 10;

    static void Describe(Velder::TypeBuilder<CameraMask>& type);

    /// Switches the mask off when the level does not scroll that way.
    void UpdatePosition(bool iphoneX);
    /// How far in from its edge a mask must reach, in world units, to end where `cells` begin, for a camera at
    /// `cameraPosition` that sees `halfHeight` above and below its centre and `aspect` times as far to each side;
    /// never below 0, and 0 where `cells` reach the edge of the board's whole `grid` on the mask's side, since no
    /// rows lie beyond them there to be covered, and the chutes over the board's first row stay clear.
    static float Reach(CameraCorner corner, const area& cells, const area& grid, float slotOffset,
                       Velder::Vector3 cameraPosition, float halfHeight, float aspect);
    /// How far in from its edge the field that the board is fitted in begins, in world units, for a view of
    /// `halfHeight` and `aspect`: the field's anchored `position` and `size` and its layout's size are those of
    /// `FieldArea`. Never below 0.
    static float FieldMargin(CameraCorner corner, Velder::Vector2 position, Velder::Vector2 size,
                             Velder::Vector2 layout, float halfHeight, float aspect);
    /// Makes the mask reach that far in from its edge, and its cover `cover` of that: each is centred on the edge and
    /// its picture fades out at both ends, so its width is twice its reach.
    void Fit(float reach, float cover);

    CameraCorner cameraCorner = CameraCorner::LEFT;
    Velder::Ref<Velder::Camera> cam;
    float iphoneXMultiplier = 1.5f;
    /// The viewport point that it was placed at last.
    Velder::Vector2 corner;

private:
    std::optional<Velder::Vector3> _authoredScale;
    /// Laid over the fade from the edge to the field, so that together they hide what lies under the counters.
    Velder::Ref<Velder::SpriteRenderer> _cover;
};
