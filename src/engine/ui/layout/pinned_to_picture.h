#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

class Image;

/// Stands a part of a room in front of the picture that covers its parent, at the canvas's own scale: its pivot
/// stays on the `spot` of the picture, from (0, 0) at the picture's lower left to (1, 1) at its upper right, wherever
/// the covering picture is cut, and the `whole` share of its rectangle, from (0, 0) at its lower left, moves in just
/// far enough to stand inside the parent, `margin` units from its edges. So a lamp that the picture would hang at
/// its side, cut away upright with the side, still hangs whole between the window and the screen's edge, and one that
/// a wide screen would cut at the top hangs lower, its cord running up out of view.
class PinnedToPicture final : public UIBehaviour {
public:
    static void Describe(TypeBuilder<PinnedToPicture>& type);

    /// Takes at once the place that the parent's size asks for, as it otherwise does at the end of each frame.
    void Follow();

private:
    void Awake() override;
    void LateUpdate() override { Follow(); }

    Vector2 _spot{0.5f, 0.5f};
    Rect _whole{0, 0, 1, 1};
    float _margin = 0;

    Weak<Image> _picture;
    Rect _placedIn;
};

} // namespace Velder
