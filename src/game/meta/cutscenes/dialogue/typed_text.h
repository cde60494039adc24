#pragma once

#include <deque>
#include <string>
#include <vector>

/// A text part way through being typed. Rich-text tags go in whole and are always closed in what is visible.
///
/// Backslash codes steer the typing: `\.` and `\,` pause, `\>` ... `\<` shows a stretch at once, and `\^` the rest.
class TypedText {
public:
    enum class TokenType { Character, Open, Close, Quad, FullPause, QuarterPause, InstantOpen, InstantClose };

    struct Token {
        TokenType tokenType = TokenType::Character;
        /// The character or the whole tag.
        std::string code;
        /// For an opening tag, the one that closes it.
        std::string closingTag;
    };

    static std::string StripRPGMakerCodes(std::string text);

    TypedText(std::string_view text, bool rightToLeft);

    bool IsFinished() const { return _tokens.empty(); }
    bool IsCodeNext() const;
    /// Adds the next token, or a whole instant stretch, and returns that token.
    Token TypeNext();
    std::string GetCurrentText() const;

private:
    Token GetNextToken();
    void AddTag(const Token& token);
    void AddInstantText();

    std::deque<Token> _tokens;
    std::string _current;
    /// The closing tags that are due, the most recent last.
    std::vector<std::string> _dueTags;
    bool _rightToLeft;
};
