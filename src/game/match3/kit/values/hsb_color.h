#pragma once

#include "engine/core/maths/color.h"

#include <string>

namespace Ondrel::GameCore {

/// A colour as hue (a fraction of a turn), saturation, brightness and alpha.
struct HSBColor {
    float h = 0;
    float s = 0;
    float b = 0;
    float a = 1;

    static HSBColor FromColor(Velder::Color color);
    /// The hue goes the short way round. Black and grey have none, and take the other colour's.
    static HSBColor Lerp(HSBColor from, HSBColor to, float t);

    Velder::Color ToColor() const;
    std::string ToString() const;
};

} // namespace Ondrel::GameCore
