/*
 * Cuts a line into tokens once, on construction, then moves them one by one into the visible text.
 * TypeNext takes a token from the front of the queue, or from its back for right-to-left text, and
 * applies it. Tags still open are remembered apart, so that GetCurrentText can close them on a
 * copy while the typed text itself stays open for what follows. Callers check IsFinished before
 * TypeNext, since a token may not be taken from an empty queue.
 */
#include "game/meta/cutscenes/dialogue/typed_text.h"

#include "engine/core/text/strings.h"

#include <algorithm>

using namespace Velder;
using enum TypedText::TokenType;

namespace {

/// The tags that a line may carry, in the order in which they are tried.
struct Markup {
    std::string_view text;
    TypedText::TokenType type;
    /// Whether the tag runs on to the next ">".
    bool isPrefix = false;
};

constexpr Markup Tags[] = {
    {TypedText::RichTextBoldOpen, BoldOpen},
    {TypedText::RichTextBoldClose, BoldClose},
    {TypedText::RichTextItalicOpen, ItalicOpen},
    {TypedText::RichTextItalicClose, ItalicClose},
    {TypedText::RichTextColorClose, ColorClose},
    {TypedText::RichTextSizeClose, SizeClose},
    {TypedText::RichTextColorOpenPrefix, ColorOpen, true},
    {TypedText::RichTextSizeOpenPrefix, SizeOpen, true},
    {TypedText::QuadPrefix, Quad, true},
};

/// The opening and the closing text of each kind of tag that is kept closed.
struct Pair {
    TypedText::TokenType open;
    TypedText::TokenType close;
    std::string_view closing;
};

// Searched by closing kind in CloseRichText and by opening kind in GetCurrentText. The latter uses
// the row without checking that one was found, so each kind that OpenRichText remembers needs a
// row here.
constexpr Pair Pairs[] = {
    {BoldOpen, BoldClose, TypedText::RichTextBoldClose},
    {ItalicOpen, ItalicClose, TypedText::RichTextItalicClose},
    {ColorOpen, ColorClose, TypedText::RichTextColorClose},
    {SizeOpen, SizeClose, TypedText::RichTextSizeClose},
};

// Removes a tag from the front of the text and returns its token. An empty Character token means
// that no tag was found and the text is untouched.
TypedText::Token CutTag(std::string_view& text) {
    for (const Markup& tag : Tags) {
        if (!text.starts_with(tag.text)) {
            continue;
        }
        if (!tag.isPrefix) {
            text.remove_prefix(tag.text.size());
            return {tag.type};
        }
        // A tag that never closes is no tag: its "<" is typed like any character.
        if (const std::size_t end = text.find('>'); end != std::string_view::npos) {
            // From "<color=red>Hi" the code becomes "<color=red>" and "Hi" remains.
            TypedText::Token token{tag.type, " ", std::string(text.substr(0, end + 1))};
            text.remove_prefix(end + 1);
            return token;
        }
        break;
    }
    return {Character, ""};
}

TypedText::Token CutCode(std::string_view& text, float fullPause, float quarterPause) {
    // Skip-to-end has no kind of its own: it opens an instant stretch, which runs to the end of
    // the queue when no `\<` follows.
    const std::pair<std::string_view, TypedText::Token> codes[] = {
        {TypedText::RPGMakerCodeFullPause, {Pause, " ", "", fullPause}},
        {TypedText::RPGMakerCodeQuarterPause, {Pause, " ", "", quarterPause}},
        {TypedText::RPGMakerCodeInstantOpen, {InstantOpen}},
        {TypedText::RPGMakerCodeInstantClose, {InstantClose}},
        {TypedText::RPGMakerCodeSkipToEnd, {InstantOpen}},
    };
    for (const auto& [code, token] : codes) {
        if (text.starts_with(code)) {
            text.remove_prefix(code.size());
            return token;
        }
    }
    return {Character, ""};
}

} // namespace

std::string TypedText::StripRPGMakerCodes(std::string text) {
    // Every code starts with a backslash, so a text without one needs no replacing.
    if (text.find('\\') == std::string::npos) {
        return text;
    }
    for (const std::string_view code : {RPGMakerCodeQuarterPause, RPGMakerCodeFullPause, RPGMakerCodeSkipToEnd,
                                        RPGMakerCodeInstantOpen, RPGMakerCodeInstantClose}) {
        text = Strings::Replace(text, code, "");
    }
    return text;
}

std::deque<TypedText::Token> TypedText::Tokenize(std::string_view text, float fullPauseDuration,
                                                 float quarterPauseDuration) {
    std::deque<Token> tokens;
    // Text beyond the token limit is dropped.
    while (!text.empty() && std::ssize(tokens) < MaxSafeguard) {
        Token token{Character, ""};
        if (text.front() == '<') {
            token = CutTag(text);
        } else if (text.front() == '\\') {
            token = CutCode(text, fullPauseDuration, quarterPauseDuration);
        }
        // Plain characters end up here, and so does a "<" or a backslash that began nothing known.
        // A whole code point is cut, so a character of several bytes is never split.
        if (token.tokenType == Character) {
            std::size_t end = 0;
            Strings::NextCodePoint(text, end);
            token.character = std::string(text.substr(0, end));
            text.remove_prefix(end);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

TypedText::TypedText(std::string_view text, bool rightToLeft, float fullPauseDuration, float quarterPauseDuration)
    : tokens(Tokenize(text, fullPauseDuration, quarterPauseDuration)), _rightToLeft(rightToLeft) {}

bool TypedText::IsCodeNext() const {
    if (IsFinished()) {
        return false;
    }
    // Looks at the same end of the queue that GetNextToken takes from; the two have to agree.
    return (_rightToLeft ? tokens.back() : tokens.front()).tokenType != Character;
}

TypedText::Token TypedText::GetNextToken() {
    Token token;
    if (_rightToLeft) {
        token = std::move(tokens.back());
        tokens.pop_back();
    } else {
        token = std::move(tokens.front());
        tokens.pop_front();
    }
    return token;
}

TypedText::Token TypedText::TypeNext() {
    const Token token = GetNextToken();
    switch (token.tokenType) {
    case Character:
        // Right-to-left text grows from its end: "abc" is typed as "c", "bc", "abc", which keeps
        // the stored order of the characters.
        current.insert(_rightToLeft ? 0 : current.size(), token.character);
        break;
    case Quad:
        current += token.code;
        break;
    case InstantOpen:
        AddInstantText();
        break;
    case Pause:
    // A pause adds no text; the caller learns its length from the returned token.
    case InstantClose:
        break;
    default:
        // Both are called because each ignores the kinds that belong to the other.
        OpenRichText(token);
        CloseRichText(token);
        break;
    }
    return token;
}

void TypedText::OpenRichText(const Token& token) {
    switch (token.tokenType) {
    case BoldOpen:
        current += RichTextBoldOpen;
        break;
    case ItalicOpen:
        current += RichTextItalicOpen;
        break;
    case ColorOpen:
    case SizeOpen:
        current += token.code;
        break;
    default:
        return;
    }
    // The newest goes first, so that tags are closed from the inside out: "<b><i>Hi" is shown as
    // "<b><i>Hi</i></b>".
    openTokenTypes.insert(openTokenTypes.begin(), token.tokenType);
}

void TypedText::CloseRichText(const Token& token) {
    const auto pair = std::ranges::find(Pairs, token.tokenType, &Pair::close);
    if (pair == std::ranges::end(Pairs)) {
        return;
    }
    current += pair->closing;
    // A closing tag without its opening one is still written, as the author wrote it.
    if (const auto open = std::ranges::find(openTokenTypes, pair->open); open != openTokenTypes.end()) {
        // The search starts at the newest tag, so of two nested sizes the inner one is closed and
        // the outer stays open.
        openTokenTypes.erase(open);
    }
}

// Pauses inside the stretch have no effect, and a second opening code does not nest: the first
// closing code ends it all.
void TypedText::AddInstantText() {
    for (int taken = 0; taken < MaxSafeguard && !IsFinished(); ++taken) {
        const Token token = GetNextToken();
        if (token.tokenType == InstantClose) {
            return;
        }
        if (token.tokenType == Character) {
            current += token.character;
        }
        OpenRichText(token);
        CloseRichText(token);
    }
}

std::string TypedText::GetCurrentText() const {
    if (current.empty()) {
        return {};
    }
    // The closings go onto a copy; added to the typed text itself, they would end the formatting
    // before the next character.
    std::string text = current;
    for (const TokenType open : openTokenTypes) {
        text += std::ranges::find(Pairs, open, &Pair::open)->closing;
    }
    return text;
}
