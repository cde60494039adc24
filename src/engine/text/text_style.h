#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/core/reflection/type.h"
#include "engine/text/text_anchor.h"

#include <string>

namespace Velder {

class Font;

/// What happens to lines that do not fit the height of the box.
enum class TextOverflow { Overflow, Truncate, Ellipsis };

/// How a text looks and fills its box. Lengths are in the units of the box unless they say otherwise.
struct TextStyle {
    static void Describe(TypeBuilder<TextStyle>& type);

    bool operator==(const TextStyle&) const = default;

    /// None for the default font.
    Ref<Font> font;
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    bool richText = true;
    /// `<sprite=N>` shows the sprite "<spriteSheet>/N".
    std::string spriteSheet = "Inline";

    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    /// Shrinks the text, down to `minFontSize`, until it fits the box without breaking a word.
    bool fit = false;
    float minFontSize = 10;
    /// A multiple of the font's line height.
    float lineSpacing = 1;
    float characterSpacing = 0;
    /// Every digit takes the same room, a zero's, its glyph in the middle, so that a number or a code to be read out or
    /// typed keeps an even rhythm and does not look spaced where a digit with wide sides stands.
    bool tabularDigits = false;

    /// At most a sixth of the font size shows. Outline and shadow shrink with a fitted text.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    /// Zero for no shadow.
    Vector2 shadowOffset;
    Color shadowColor{0, 0, 0, 0.5f};
};

} // namespace Velder
