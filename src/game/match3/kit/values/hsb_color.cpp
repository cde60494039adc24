/*
 * Converts colours between RGB and hue, saturation and brightness, and blends them in the latter
 * form. Hue is stored as a fraction of the full circle and scaled to degrees for the calculations.
 * Alpha passes through both conversions unchanged.
 */
#include "game/match3/kit/values/hsb_color.h"

#include "engine/core/maths/maths.h"
#include "engine/core/text/format.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::GameCore {

using Velder::Maths::Clamp01;

HSBColor HSBColor::FromColor(Velder::Color color) {
    const float mx = std::max({color.r, color.g, color.b});
    const float mn = std::min({color.r, color.g, color.b});
    // Black has neither hue nor saturation, and returning here avoids dividing by mx below.
    if (mx <= 0) {
        return {0, 0, 0, color.a};
    }
    const float d = mx - mn;
    float hue = 0;
    // Equal channels are a gray: hue stays 0 and the division by d is skipped.
    if (mx > mn) {
        // The largest channel sets the centre, 120 for green, 240 for blue, 0 or 360 for red, and
        // the other two shift it by up to 60. (0, 1, 1) gives 60 + 120 = 180, stored as 0.5.
        if (color.g == mx) {
            hue = (color.b - color.r) / d * 60 + 120;
        } else if (color.b == mx) {
            hue = (color.r - color.g) / d * 60 + 240;
        } else if (color.b > color.g) {
            hue = (color.g - color.b) / d * 60 + 360;
        } else {
            hue = (color.g - color.b) / d * 60;
        }
        if (hue < 0) {
            hue += 360;
        }
    }
    return {hue / 360, d / mx, mx, color.a};
}

Velder::Color HSBColor::ToColor() const {
    if (s == 0) {
        return {b, b, b, a};
    }
    const float hue = h * 360;
    const float span = b * s;
    // In each sector one channel is b, one is base and the third ramps between them. Full
    // saturation and brightness at hue 30 give (1, 0.5, 0).
    const float base = b - span;
    Velder::Color color{0, 0, 0, a};
    if (hue < 60) {
        color = {b, base + hue * span / 60, base, a};
    } else if (hue < 120) {
        color = {base + (hue - 120) * span / -60, b, base, a};
    } else if (hue < 180) {
        color = {base, b, base + (hue - 120) * span / 60, a};
    } else if (hue < 240) {
        color = {base, base + (hue - 240) * span / -60, b, a};
    } else if (hue < 300) {
        color = {base + (hue - 240) * span / 60, base, b, a};
    } else if (hue <= 360) {
        color = {b, base, base + (hue - 360) * span / -60, a};
    }
    return {Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), a};
}

HSBColor HSBColor::Lerp(HSBColor from, HSBColor to, float t) {
    t = Clamp01(t);
    float hue = 0;
    float saturation = 0;
    // Black's hue and saturation carry no meaning, so the other colour's are used. Black to pure
    // red at 0.5 is a red of half brightness, with no drift through other hues.
    if (from.b == 0) {
        hue = to.h;
        saturation = to.s;
    } else if (to.b == 0) {
        hue = from.h;
        saturation = from.s;
    } else {
        // A gray lacks only a hue, so it borrows that and still blends its saturation.
        if (from.s == 0) {
            hue = to.h;
        } else if (to.s == 0) {
            hue = from.h;
        } else {
            const float angle = Velder::Maths::LerpAngle(from.h * 360, to.h * 360, t);
            // Brings the angle into 0 to 360. fmod keeps the sign, so -10 needs the added 360 to
            // become 350, and the outer fmod brings 370 back to 10.
            hue = std::fmod(std::fmod(angle, 360.f) + 360.f, 360.f) / 360;
        }
        saturation = Velder::Maths::Lerp(from.s, to.s, t);
    }
    return {hue, saturation, Velder::Maths::Lerp(from.b, to.b, t), Velder::Maths::Lerp(from.a, to.a, t)};
}

std::string HSBColor::ToString() const {
    return "H:" + Velder::ToText(h) + " S:" + Velder::ToText(s) + " B:" + Velder::ToText(b);
}

} // namespace Ondrel::GameCore
