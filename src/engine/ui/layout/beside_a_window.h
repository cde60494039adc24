#pragma once

#include "engine/core/maths/vector.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

class RectTransform;

/// Stands a picture on the ground of the screen in the room that a window, its sibling, leaves there: beside the
/// window on the side that it names, or below it in that side's half of the screen, whichever shows the picture
/// larger. So a figure that would stand behind a window in the middle of the screen, as the welcome screen's dragons
/// would, keeps in sight at every shape: beside it across, under it upright, and never in front of it.
class BesideAWindow final : public UIBehaviour {
public:
    static void Describe(TypeBuilder<BesideAWindow>& type);

    /// Takes at once the place that the window leaves, as it otherwise does at the end of each frame. On the frame of
    /// a change of the screen's size the canvas and the window are brought to the new size first, so that the
    /// picture stands where the new shape puts it from that frame on.
    void Place();

private:
    void LateUpdate() override;

    /// Fits the canvas and the window's parts that stand otherwise upright to the screen's size, when it has changed
    /// since the last placing: the canvas's scale counts the window as it stands on the new shape.
    void FollowTheScreen(const Ref<RectTransform>& screen);

    /// Counted at the size that it rests at, so that the window's entrance, which scales it, moves nothing.
    Ref<RectTransform> _window;
    bool _right = false;
    /// Kept free between the picture and the window, the screen's sides and the other side's picture.
    float _margin = 8;
    /// How high above the screen's bottom edge the picture stands.
    float _ground = 24;
    float _tallest = 300;
    Vector2 _placedFor;
};

} // namespace Velder
