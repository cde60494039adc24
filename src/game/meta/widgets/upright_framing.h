#pragma once

#include "engine/core/maths/vector.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {
class CanvasScaler;
}

/// How a screen's stage stands on an upright screen against where the canvas's scale alone would show it: as large
/// against the screen's width as across against its height at the reference size, `size` of that, with the height
/// `ground`, in the canvas's units from its centre at the reference size, keeping its place on the picture behind the
/// stage, which covers the screen across and the top `picture` of the screen's height upright. A point that the canvas
/// would show at `p` shows at `scale * p + (0, lift)`. Across, and on a screen as wide as it is high, the scale is 1
/// and the lift 0, unless the framing takes in the screens across whose canvas is taller than the reference, as at
/// 4:3 against 16:9: there the stage stands as large against the screen's height as at the reference size, on the same
/// ground, where the canvas's scale alone would show it smaller and higher.
struct StageFraming {
    /// The screens that the framing changes.
    enum class Shapes { Upright, TallerThanReference };

    float scale = 1;
    float lift = 0;

    static StageFraming For(const Velder::CanvasScaler& scaler, Velder::Vector2 screen, float ground, float size = 1,
                            float picture = 1, Shapes shapes = Shapes::Upright);
    bool IsFramed() const { return scale != 1 || lift != 0; }
    Velder::Vector2 Apply(Velder::Vector2 point) const { return {scale * point.x, scale * point.y + lift}; }
};

/// Frames a part of a screen's stage on an upright screen as the camera for 3D content frames a scene's content
/// (`UI3DPointOfView`): the stage stands as large against the screen's width as across against its height at the
/// reference size, `_size` of that, and the height `_ground`, in the canvas's units from its centre at the reference
/// size, keeps its share of the screen's height, as the pictures that cover the screen do. So what stands on a
/// picture's ground across still stands there upright, larger. A screen across whose canvas is taller than the
/// reference, such as 4:3, frames it as large against its height as the reference does, on the same ground. A part that
/// grows takes the stage's scale; one that does not keeps the canvas's, and the point `_kept` of its rectangle (its
/// pivot, unless set) takes the place that the framing gives it. At the reference's shape and wider, the part stands
/// where its template puts it. The part's parent covers the canvas.
class UprightFraming final : public Velder::UIBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UprightFraming>& type);

private:
    void Awake() override;
    void LateUpdate() override;
    Velder::Vector2 PivotAnchor() const;

    float _ground = 0;
    float _size = 1;
    float _picture = 1;
    bool _grows = true;
    /// A point of the rectangle, from (0, 0) at its bottom left to (1, 1) at its top right; below zero, its pivot.
    Velder::Vector2 _kept{-1, -1};

    Velder::Weak<Velder::CanvasScaler> _scaler;
    Velder::Vector2 _across;
    Velder::Vector3 _acrossScale{1, 1, 1};
    Velder::Vector2 _framedFor;
    bool _framed = false;
};
