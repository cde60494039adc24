#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/tween/tween_component.h"

#include <optional>

namespace Velder {

/// Moves, turns, scales, tints, fades or punches its entity.
class TweenAnimation final : public TweenComponent {
public:
    enum class Kind {
        Move,
        LocalMove,
        AnchoredMove,
        Rotate,
        LocalRotate,
        Scale,
        Tint,
        Fade,
        PunchPosition,
        PunchRotation,
        PunchScale,
    };

    static void Describe(TypeBuilder<TweenAnimation>& type);

    Kind kind = Kind::Scale;
    /// `to` in data. A fade uses x.
    Vector3 endValue;
    /// `from` in data. Without it the tween starts from the value that it finds.
    std::optional<Vector3> startValue;
    /// `color` in data.
    Color endColor = Color::White;
    bool relative = false;
    int vibrato = 10;
    float elasticity = 1;

private:
    Ref<Tween> CreateTween() override;
    void ShowStart() override;
    Ref<Tween> TweenTo(Vector3 value, float seconds) const;
    Ref<Component> PaintedComponent() const;
};

} // namespace Velder
