#pragma once

#include "engine/render/geometry/surface.h"
#include "engine/text/layout/markup.h"
#include "engine/text/text_style.h"

#include <limits>

namespace Velder {

/// A text broken into lines and placed in a box. Needs no graphics context.
/// Characters are counted as they show: without tags, an inline picture as one.
class TextLayout {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    TextLayout() = default;
    TextLayout(std::string_view text, const TextStyle& style, const Rect& box);

    /// The room that the text wants at its full font size, when lines may be `width` long.
    static Vector2 Measure(std::string_view text, const TextStyle& style, float width = kUnlimited);

    /// The narrowest width from `width` up to `widest` in which the text breaks as well as in `widest`: in as few
    /// lines, none of them ending at a worse place. A name too long for one line then reads "Alturas / de la
    /// Tormenta" in a box a little wider, rather than "Alturas de / la Tormenta" in the narrower one.
    static float WellBrokenWidth(std::string_view text, const TextStyle& style, float width, float widest);

    /// The room that the lines take.
    Vector2 Size() const;
    /// The font size after fitting.
    float FontSize() const { return _style.fontSize * _scale; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    /// How badly the lines read: the costs of the places where they end within a paragraph (a small word left at a
    /// line's end costs one), and one for each paragraph whose last line holds a word alone that is not a sentence of
    /// its own. 0 for lines that read as well as lines can.
    int Flaws() const;
    int CharacterCount() const { return static_cast<int>(_cells.size()); }
    /// A rectangle without width, as high as its line, in front of a character or at the end of the text.
    Rect Caret(int index) const;
    /// The caret place nearest to a point.
    int IndexAt(const Vector2& point) const;

    /// The quads of the first `visibleCharacters` characters in drawing order. They stay crisp at any scale.
    std::vector<Surface> BuildSurfaces(int visibleCharacters = std::numeric_limits<int>::max()) const;

private:
    /// How much a line's end after a character costs the reading; a line ends at the cheapest place that fits. A
    /// name written with no-break spaces ("colour bomb", "puente de cuerda") parts only where nothing else on its line
    /// can end it, and then not after a word that leads into the next; and so does a duration ("1m 54s"). A fitted text
    /// shrinks before either parts.
    enum class BreakCost {
        Free,
        AfterALeadingWord,
        InsideAName,
        InsideANameAfterALeadingWord,
        BeforeANumber,
        AfterANumber,
        InsideADuration,
        Never
    };
    static constexpr int kBreakCosts = 7;

    /// A character and its place on its line. Width and kerning are those before fitting.
    struct Cell {
        StyledCharacter character;
        float width = 0;
        float kerning = 0;
        float x = 0;
        /// How far its glyph stands in from the start of its room: a tabular digit stands in the middle of the room
        /// that every digit takes (negative for one wider than that room). Before fitting.
        float inset = 0;
        BreakCost breakCost = BreakCost::Never;
        /// A free place to end a line that ends a sentence too.
        bool endsASentence = false;
        /// A no-break space, shown as a space: the two words beside it are one name.
        bool joinsAName = false;
    };

    /// The characters up to a line break and with it, or up to the text's end. Each paragraph is broken into lines as
    /// a text of its own, and its lines follow those of the paragraphs before it.
    struct Paragraph {
        int first = 0;
        int end = 0;
        std::size_t firstLine = 0;
    };

    /// What a breaking into lines heeds besides the costs of its places.
    struct Preferences {
        /// A word that leads into the next stays with it, rather than end a line as any other.
        bool keepLeadingWords = false;
        /// A line ends after the last sentence that ends on it, rather than at its last free place.
        bool endSentences = false;
    };

    struct Line {
        int first = 0;
        int end = 0;
        float width = 0;
        float ascent = 0;
        float descent = 0;
        float left = 0;
        float baseline = 0;
    };

    void MeasureCharacters(std::string_view text);
    void MarkBreaks();
    /// Whether the word from `first` to `end` is one part of a short duration: figures and the letter of their unit,
    /// as "1m" and "54s".
    bool IsDurationPart(int first, int end) const;
    /// Whether the word from `first` to `end` is one of the small words of three letters that lead into the next.
    bool IsSmallWord(int first, int end) const;
    /// Whether the word from `first` to `end` ends a sentence with its point, exclamation, question or ellipsis.
    bool EndsASentence(int first, int end) const;
    void Fit(const Rect& box);
    bool Fits(const Rect& box, float scale);
    /// Breaks every paragraph into lines; `balance` balances centred ones too. Returns false when a word or a duration
    /// had to be broken.
    bool BreakLines(float width, bool balance = false);
    /// Centred lines that end badly are broken again at their best places; `even` weighs, too, how even the lines of
    /// those that end well are, which a breaking that only counts lines or measures a width can leave out.
    bool BreakParagraph(float width, const Paragraph& paragraph, bool even);
    /// Breaks the lines as well as the preferences allow without costing a line.
    bool BreakWell(float width, const Paragraph& paragraph);
    /// One breaking into lines with these preferences; `preferred` says whether a line ended earlier for one.
    bool BreakLines(float width, Preferences preferences, bool& preferred, const Paragraph& paragraph);
    /// How badly a paragraph's centred lines read: the costs of their ends, and one more where the last line holds a
    /// word alone that is not a sentence of its own.
    int Flaws(const Paragraph& paragraph) const;
    /// Breaks a paragraph's centred lines again where another breaking in as many lines or fewer reads better: one
    /// with fewer flaws, then fewer lines, more that end with a sentence, or more even lines.
    void BreakWithFewestFlaws(float width, const Paragraph& paragraph);
    /// Where centred lines end with a word alone, the word before it goes down to it, if both fit there.
    void TakeDownTheWordBeforeALoneOne(float width, const Paragraph& paragraph);
    /// Whether the last of a paragraph's several lines holds one word alone.
    bool EndsWithALoneWord(const Paragraph& paragraph) const;
    int WordsOn(const Line& line) const;
    /// How wide the name that starts at a character stands whole: its words and the no-break spaces between them.
    float NameWidth(int first, int end) const;
    /// Centred lines read best when they are about as long as each other: a short word alone under a full line looks
    /// like a mistake. So a paragraph's lines are broken in the narrowest box that needs no more of them.
    void Balance(float width, const Paragraph& paragraph);
    Line MakeLine(int first, int end);
    void CutOverflow(const Rect& box);
    void EndWithEllipsis(float width);
    void Align(const Rect& box);
    float CaretX(const Line& line, int index) const;

    TextStyle _style;
    float _scale = 1;
    /// What the last breaking into lines cost the reading: the sum of its line ends' costs (while a paragraph is
    /// broken, those of the paragraph).
    int _breakCosts = 0;
    /// And how many of its lines that it ended within a paragraph end with a sentence.
    int _sentencesEnded = 0;
    std::vector<Cell> _cells;
    std::vector<Line> _lines;
};

} // namespace Velder
