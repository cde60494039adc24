#pragma once

#include "engine/core/maths/color.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Velder {

/// One character of a text, or one inline picture, with the tags around it applied.
struct StyledCharacter {
    enum class Kind { Letter, Sprite, Quad };

    Kind kind = Kind::Letter;
    char32_t codePoint = 0;
    /// The number of a `<sprite=N>`.
    int spriteIndex = 0;
    /// The width of a `<quad>` as a multiple of its height.
    float aspect = 1;
    float size = 0;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
};

/// Reads UTF-8 text with the tags `<b> <i> <color=> <size=> <lowercase> <sprite=N> <quad> <br>`. `<lowercase>` shows
/// the letters inside it in small letters: a name that stands capitalised on its own, inside a sentence.
/// Anything else in angle brackets, and every tag when `richText` is off, is ordinary text.
std::vector<StyledCharacter> ParseMarkup(std::string_view text, float baseSize, bool richText);

} // namespace Velder
