#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Image;
}

/// Fades a full-screen image towards a target colour.
class ColoredBackground final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ColoredBackground>& type);

    /// Fades to the blend of `emptyColor` and `color` by `t`.
    static void SetTargetColor(Velder::Color color, float t);
    static void SetEmpty();

    static inline Velder::Weak<ColoredBackground> main;

    Velder::Color emptyColor = Velder::Color::Clear;
    /// The length of a fade, in real seconds.
    float delay = 0.3f;

private:
    void Awake() override;
    void Update() override;

    Velder::Ref<Velder::Image> _image;
    Velder::Color _currentColor = Velder::Color::Clear;
    Velder::Color _targetColor = Velder::Color::Clear;
    float _actionTime = 0;
};
