#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

/// A text part way through being typed. Rich-text tags go in whole and are always closed in what is visible.
///
/// Backslash codes steer the typing: `\.` and `\,` pause, `\>` ... `\<` shows a stretch at once, and `\^` the rest.
class TypedText {
public:
    enum class TokenType {
        Character,
        BoldOpen,
        BoldClose,
        ItalicOpen,
        ItalicClose,
        ColorOpen,
        ColorClose,
        SizeOpen,
        SizeClose,
        Quad,
        Pause,
        InstantOpen,
        InstantClose
    };

    struct Token {
        TokenType tokenType = TokenType::Character;
        /// The typed character, one code point; a space for every other kind.
        std::string character = " ";
        /// The whole tag of a colour, size or quad.
        std::string code;
        /// How long a pause lasts.
        float duration = 0;
    };

    static constexpr std::string_view RichTextBoldOpen = "<b>";
    static constexpr std::string_view RichTextBoldClose = "</b>";
    static constexpr std::string_view RichTextItalicOpen = "<i>";
    static constexpr std::string_view RichTextItalicClose = "</i>";
    static constexpr std::string_view RichTextColorOpenPrefix = "<color=";
    static constexpr std::string_view RichTextColorClose = "</color>";
    static constexpr std::string_view RichTextSizeOpenPrefix = "<size=";
    static constexpr std::string_view RichTextSizeClose = "</size>";
    static constexpr std::string_view QuadPrefix = "<quad ";
    static constexpr std::string_view RPGMakerCodeFullPause = "\\.";
    static constexpr std::string_view RPGMakerCodeQuarterPause = "\\,";
    static constexpr std::string_view RPGMakerCodeSkipToEnd = "\\^";
    static constexpr std::string_view RPGMakerCodeInstantOpen = "\\>";
    static constexpr std::string_view RPGMakerCodeInstantClose = "\\<";
    /// No text is cut into more tokens than this, nor does an instant stretch take more.
    static constexpr int MaxSafeguard = 16384;

    static std::string StripRPGMakerCodes(std::string text);
    static std::deque<Token> Tokenize(std::string_view text, float fullPauseDuration, float quarterPauseDuration);

    TypedText(std::string_view text, bool rightToLeft, float fullPauseDuration, float quarterPauseDuration);

    bool IsFinished() const { return tokens.empty(); }
    /// Whether the next token is a tag or a code rather than a character.
    bool IsCodeNext() const;
    /// Adds the next token, or a whole instant stretch, and returns that token.
    Token TypeNext();
    std::string GetCurrentText() const;

private:
    Token GetNextToken();
    void OpenRichText(const Token& token);
    void CloseRichText(const Token& token);
    void AddInstantText();

    std::deque<Token> tokens;
    std::string current;
    /// The opening tags that still wait for their closing ones, the most recent first.
    std::vector<TokenType> openTokenTypes;
    bool _rightToLeft;
};
