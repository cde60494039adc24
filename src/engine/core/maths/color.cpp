/*
 * Turns text into colours and blends two colours channel by channel, alpha included.
 */
#include "engine/core/maths/color.h"

#include "engine/core/maths/maths.h"

#include <charconv>

namespace Velder {

std::optional<Color> Color::Parse(std::string_view text) {
    static constexpr std::pair<std::string_view, Color> Named[] = {
        {"white", White}, {"black", Black}, {"clear", Clear},   {"gray", Gray}, {"grey", Gray},      {"red", Red},
        {"green", Green}, {"blue", Blue},   {"yellow", Yellow}, {"cyan", Cyan}, {"magenta", Magenta}};
    for (const auto& [name, color] : Named) {
        if (name == text) {
            return color;
        }
    }

    unsigned bits = 0;
    const char* end = text.data() + text.size();
    // Only the end of the digits is tested here. A lone "#" and a number too large for the bits
    // pass too, and the switch on length turns both away.
    if (!text.starts_with('#') || std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
        return std::nullopt;
    }
    switch (text.size() - 1) {
    case 3:
        // Times 17 repeats a hex digit: "#f80" has 15, 8 and 0, which become 255, 136 and 0.
        return FromBytes((bits >> 8) * 17, (bits >> 4 & 15) * 17, (bits & 15) * 17);
    case 6:
        return FromBytes(bits >> 16, bits >> 8 & 255, bits & 255);
    case 8:
        return FromBytes(bits >> 24, bits >> 16 & 255, bits >> 8 & 255, bits & 255);
    default:
        return std::nullopt;
    }
}

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Maths::Clamp01(t));
}

Color Color::LerpUnclamped(Color from, Color to, float t) {
    // Beyond 0 to 1 it extrapolates: 0.2 to 0.6 at 2 gives 1.
    return from + (to - from) * t;
}

} // namespace Velder
