#include "game/meta/cutscenes/dialogue/typed_text.h"

#include "engine/core/text/strings.h"

#include <algorithm>

using namespace Velder;
using enum TypedText::TokenType;

namespace {

struct Markup {
    std::string_view prefix;
    TypedText::TokenType type;
    std::string_view closingTag = {};
};

/// A tag whose prefix does not end in ">" runs to the next one.
constexpr Markup Markups[] = {
    {"<b>", Open, "</b>"}, {"</b>", Close},      {"<i>", Open, "</i>"},         {"</i>", Close},
    {"</color>", Close},   {"</size>", Close},   {"<color=", Open, "</color>"}, {"<size=", Open, "</size>"},
    {"<quad ", Quad},      {"<sprite=", Quad},   {"\\,", QuarterPause},         {"\\.", FullPause},
    {"\\^", InstantOpen},  {"\\>", InstantOpen}, {"\\<", InstantClose},
};

TypedText::Token ReadToken(std::string_view text) {
    for (const Markup& markup : Markups) {
        if (!text.starts_with(markup.prefix)) {
            continue;
        }
        const std::size_t last = text.front() == '<' ? text.find('>') : 1;
        if (last != std::string_view::npos) {
            return {markup.type, std::string(text.substr(0, last + 1)), std::string(markup.closingTag)};
        }
    }
    std::size_t end = 0;
    Strings::NextCodePoint(text, end);
    return {Character, std::string(text.substr(0, end))};
}

} // namespace

std::string TypedText::StripRPGMakerCodes(std::string text) {
    for (const Markup& markup : Markups) {
        if (markup.prefix.front() == '\\') {
            text = Strings::Replace(text, markup.prefix, "");
        }
    }
    return text;
}

TypedText::TypedText(std::string_view text, bool rightToLeft) : _rightToLeft(rightToLeft) {
    while (!text.empty()) {
        text.remove_prefix(_tokens.emplace_back(ReadToken(text)).code.size());
    }
    if (rightToLeft) {
        std::ranges::reverse(_tokens);
    }
}

bool TypedText::IsCodeNext() const {
    return !IsFinished() && _tokens.front().tokenType != Character;
}

TypedText::Token TypedText::GetNextToken() {
    Token token = std::move(_tokens.front());
    _tokens.pop_front();
    return token;
}

TypedText::Token TypedText::TypeNext() {
    const Token token = GetNextToken();
    if (token.tokenType == Character) {
        _current.insert(_rightToLeft ? 0 : _current.size(), token.code);
    } else if (token.tokenType == Quad) {
        _current += token.code;
    } else if (token.tokenType == InstantOpen) {
        AddInstantText();
    } else {
        AddTag(token);
    }
    return token;
}

void TypedText::AddTag(const Token& token) {
    if (token.tokenType == Open) {
        _current += token.code;
        _dueTags.push_back(token.closingTag);
    } else if (token.tokenType == Close) {
        _current += token.code;
        if (const auto due = std::find(_dueTags.rbegin(), _dueTags.rend(), token.code); due != _dueTags.rend()) {
            _dueTags.erase(std::prev(due.base()));
        }
    }
}

void TypedText::AddInstantText() {
    while (!IsFinished()) {
        const Token token = GetNextToken();
        if (token.tokenType == InstantClose) {
            return;
        }
        if (token.tokenType == Character) {
            _current += token.code;
        }
        AddTag(token);
    }
}

std::string TypedText::GetCurrentText() const {
    std::string text = _current;
    for (auto tag = _dueTags.rbegin(); tag != _dueTags.rend(); ++tag) {
        text += *tag;
    }
    return text;
}
