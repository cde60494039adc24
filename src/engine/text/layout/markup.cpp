/*
 * Turns text with tags into a flat list of characters that each carry their own style.
 * MarkupReader goes through the text once: TakeTag tries to read a tag, and what it does not
 * understand falls through to TakeCodePoint and is shown as written. Open and Close change depth
 * counters and stacks of colours and sizes; Append stamps the current state on each new character,
 * so a tag affects only what follows it.
 */
#include "engine/text/layout/markup.h"

#include "engine/core/text/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Velder {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Takes one character off the front; a malformed sequence gives the replacement character.
char32_t TakeCodePoint(std::string_view& text) {
    // The text must not be empty.
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) {
        return lead;
    }
    // Bytes below 0xC2 here are followers without a lead or leads of overlong forms; those above
    // 0xF4 would go past 0x10FFFF.
    if (lead < 0xC2 || lead > 0xF4) {
        return kReplacementCharacter;
    }
    const int followers = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The mask keeps the lead's payload. For E2 82 AC there are two followers and a mask of 0x0F:
    // 2, then 2 << 6 | 2 = 130, then 130 << 6 | 0x2C = 0x20AC.
    char32_t codePoint = lead & (0x3F >> followers);
    for (int count = 0; count < followers; ++count) {
        // The byte that breaks the sequence is not taken, so it is read as a character of its own.
        if (text.empty() || (text.front() & 0xC0) != 0x80) {
            return kReplacementCharacter;
        }
        codePoint = codePoint << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    return codePoint;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    const bool found = text.starts_with(prefix);
    if (found) {
        text.remove_prefix(prefix.size());
    }
    return found;
}

std::string_view Unquoted(std::string_view value) {
    // The length test keeps a lone quote from counting as both ends.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return quoted ? value.substr(1, value.size() - 2) : value;
}

template <class Number, class... Base>
std::optional<Number> ParseNumber(std::string_view text, Base... base) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    // The number must take up all of the text: "12px" gives none.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

std::optional<Color> ParseColor(std::string_view value) {
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"black", "#000"},     {"white", "#fff"},     {"red", "#f00"},     {"green", "#008000"},
        {"blue", "#00f"},      {"yellow", "#ff0"},    {"cyan", "#0ff"},    {"magenta", "#f0f"},
        {"orange", "#ffa500"}, {"purple", "#800080"}, {"grey", "#808080"}, {"brown", "#a52a2a"},
    };
    for (const auto& [name, digits] : kNamed) {
        if (value == name) {
            value = digits;
        }
    }
    if (!TakePrefix(value, "#") || (value.size() != 3 && value.size() != 4 && value.size() != 6 && value.size() != 8)) {
        return std::nullopt;
    }
    // Short forms have one digit a channel, out of 15: #f80 is 1, 0.533, 0. Alpha stays 1 unless a
    // fourth channel is given.
    const std::size_t digitsEach = value.size() > 4 ? 2 : 1;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t channel = 0; channel * digitsEach < value.size(); ++channel) {
        const auto number = ParseNumber<unsigned>(value.substr(channel * digitsEach, digitsEach), 16);
        if (!number) {
            return std::nullopt;
        }
        channels[channel] = static_cast<float>(*number) / (digitsEach == 2 ? 255.0f : 15.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

/// "30", "+4", "-4" or "150%".
std::optional<float> ParseSize(std::string_view value, float baseSize) {
    const bool percent = value.ends_with('%');
    // The plus has to go because from_chars refuses it; the minus stays as the number's sign.
    const bool relative = TakePrefix(value, "+") || value.starts_with('-');
    const auto number = ParseNumber<float>(value.substr(0, value.size() - (percent ? 1 : 0)));
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    // At a base of 20, "+4" gives 24, "-4" 16, "150%" 30 and "+50%" 20 + 10 = 30; "-30" stops at
    // 0.
    return std::max(0.0f, (relative ? baseSize : 0) + (percent ? *number * baseSize / 100 : *number));
}

/// The number of `name=12` among a tag's attributes.
std::optional<float> NumberAttribute(std::string_view attributes, std::string_view nameAndEquals) {
    const std::size_t start = attributes.find(nameAndEquals);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    attributes.remove_prefix(start + nameAndEquals.size());
    // The value ends at a space or at the slash of a self-closed tag. With a base of 0,
    // percentages come out as 0.
    return ParseSize(Unquoted(attributes.substr(0, attributes.find_first_of(" /"))), 0);
}

class MarkupReader {
public:
    explicit MarkupReader(float baseSize) : _baseSize(baseSize) {}

    std::vector<StyledCharacter> Read(std::string_view text, bool richText) {
        while (!text.empty()) {
            // A tag that is not understood leaves the text as it was, so its '<' is read as a
            // letter below.
            if (richText && TakeTag(text)) {
                continue;
            }
            // Dropping the carriage return makes a CR LF pair count as one line break.
            if (const char32_t codePoint = TakeCodePoint(text); codePoint != '\r') {
                Append(StyledCharacter::Kind::Letter).codePoint =
                    _lowercaseDepth > 0 ? Strings::ToLowerCodePoint(codePoint) : codePoint;
            }
        }
        return std::move(_characters);
    }

private:
    bool TakeTag(std::string_view& text) {
        // A second '<' before any '>' means that the first one is plain text, as in "a < b" ahead
        // of a real tag.
        const std::size_t end = text.front() == '<' ? text.find_first_of("<>", 1) : std::string_view::npos;
        if (end == std::string_view::npos || text[end] != '>') {
            return false;
        }
        std::string_view tag = text.substr(1, end - 1);
        const bool understood = TakePrefix(tag, "/") ? Close(tag) : Open(tag);
        if (understood) {
            text.remove_prefix(end + 1);
        }
        return understood;
    }

    bool Open(std::string_view tag) {
        if (tag == "b") {
            // Depths rather than flags, so that closing an inner bold leaves the outer one in
            // force.
            ++_boldDepth;
        } else if (tag == "i") {
            ++_italicDepth;
        } else if (tag == "lowercase") {
            ++_lowercaseDepth;
        } else if (tag == "br") {
            Append(StyledCharacter::Kind::Letter).codePoint = '\n';
        } else if (TakePrefix(tag, "color=")) {
            return Push(_colors, ParseColor(Unquoted(tag)));
        } else if (TakePrefix(tag, "size=")) {
            // Percentages and steps count from the base size, not from the enclosing size: 50%
            // inside size 40 at a base of 20 is 10.
            return Push(_sizes, ParseSize(Unquoted(tag), _baseSize));
        } else if (TakePrefix(tag, "sprite=")) {
            return AppendSprite(Unquoted(tag));
        } else if (tag == "quad" || tag.starts_with("quad ")) {
            StyledCharacter& quad = Append(StyledCharacter::Kind::Quad);
            quad.size = NumberAttribute(tag, " size=").value_or(quad.size);
            quad.aspect = NumberAttribute(tag, " width=").value_or(1);
        } else {
            return false;
        }
        return true;
    }

    bool Close(std::string_view tag) {
        if (tag == "b") {
            // A stray closing tag is taken without effect; a depth below 0 would cancel the next
            // opening one.
            _boldDepth = std::max(_boldDepth - 1, 0);
        } else if (tag == "i") {
            _italicDepth = std::max(_italicDepth - 1, 0);
        } else if (tag == "lowercase") {
            _lowercaseDepth = std::max(_lowercaseDepth - 1, 0);
        } else if (tag == "color") {
            Pop(_colors);
        } else if (tag == "size") {
            Pop(_sizes);
        } else {
            return false;
        }
        return true;
    }

    bool AppendSprite(std::string_view number) {
        // Read before Append, so that a bad number leaves no character behind.
        const std::optional<int> index = ParseNumber<int>(number);
        if (index) {
            Append(StyledCharacter::Kind::Sprite).spriteIndex = *index;
        }
        return index.has_value();
    }

    StyledCharacter& Append(StyledCharacter::Kind kind) {
        // The reference holds only until the next Append, which may move the characters.
        StyledCharacter& character = _characters.emplace_back();
        character.kind = kind;
        character.size = _sizes.empty() ? _baseSize : _sizes.back();
        character.bold = _boldDepth > 0;
        character.italic = _italicDepth > 0;
        if (!_colors.empty()) {
            character.color = _colors.back();
        }
        return character;
    }

    template <class T>
    static bool Push(std::vector<T>& stack, const std::optional<T>& value) {
        if (value) {
            stack.push_back(*value);
        }
        return value.has_value();
    }

    template <class T>
    static void Pop(std::vector<T>& stack) {
        if (!stack.empty()) {
            stack.pop_back();
        }
    }

    float _baseSize;
    int _boldDepth = 0;
    int _italicDepth = 0;
    int _lowercaseDepth = 0;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    std::vector<StyledCharacter> _characters;
};

} // namespace

std::vector<StyledCharacter> ParseMarkup(std::string_view text, float baseSize, bool richText) {
    // A fresh reader for each call keeps unclosed tags from carrying over into the next text.
    return MarkupReader(baseSize).Read(text, richText);
}

} // namespace Velder
