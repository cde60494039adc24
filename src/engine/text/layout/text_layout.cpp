#include "engine/text/layout/text_layout.h"

#include "engine/render/texture/sprite.h"
#include "engine/text/font/font.h"
#include "engine/text/layout/text_mesher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace Velder {
namespace {

using Kind = StyledCharacter::Kind;

/// A box made from a text's measured size must hold that text despite rounding.
constexpr float kSlack = 0.01f;
constexpr char32_t kEllipsis = 0x2026;
constexpr char32_t kNoBreakSpace = 0xA0;
/// A fitted text may take letters up to a tenth smaller than the largest that fit, in these steps, for lines that end
/// better.
constexpr int kSmallerFits = 3;
constexpr float kSmallerFitStep = 0.033f;

/// The small words of three letters that lead into the next one as articles, prepositions and conjunctions do, in
/// both languages of the game: "salen de / los puzles" reads better than "salen de los / puzles".
constexpr std::array<std::u32string_view, 20> kSmallWords{U"los", U"las", U"del", U"una", U"por", U"con", U"sin",
                                                          U"que", U"sus", U"tus", U"mis", U"les", U"muy", U"the",
                                                          U"and", U"for", U"but", U"nor", U"its", U"our"};

bool IsBlank(const StyledCharacter& character) {
    const char32_t codePoint = character.codePoint;
    return codePoint == ' ' || codePoint == '\t' || codePoint == '\n' || codePoint == 0x200B || codePoint == 0x3000;
}

bool AllowsBreakAfter(const StyledCharacter& character) {
    const bool isIdeograph = character.codePoint >= 0x2E80 && character.codePoint <= 0x9FFF;
    return IsBlank(character) || isIdeograph;
}

bool IsDigit(const StyledCharacter& character) {
    return character.kind == Kind::Letter && character.codePoint >= '0' && character.codePoint <= '9';
}

/// A small letter, as the words that lead into the next one are written: "de", "la", "of".
bool IsLowercase(const StyledCharacter& character) {
    const char32_t codePoint = character.codePoint;
    const bool latinSmall = codePoint >= 0xDF && codePoint <= 0xFF && codePoint != 0xF7;
    return character.kind == Kind::Letter && ((codePoint >= 'a' && codePoint <= 'z') || latinSmall);
}

/// A space or a tab, where a line may end unless a number stands beside it.
bool IsWordSpace(const StyledCharacter& character) {
    return character.codePoint == ' ' || character.codePoint == '\t';
}

/// What a number is written with besides its figures: signs, marks and inline pictures such as a coin before an amount.
bool IsFigureOrSign(const StyledCharacter& character) {
    const char32_t codePoint = character.codePoint;
    if (character.kind != Kind::Letter) {
        return true;
    }
    if (codePoint < 0x80) {
        const bool letter = (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z');
        return !letter && codePoint > ' ';
    }
    const bool latinSign =
        codePoint == 0xA1 || codePoint == 0xAB || codePoint == 0xB7 || codePoint == 0xBB || codePoint == 0xBF;
    const bool punctuation = codePoint >= 0x2010 && codePoint <= 0x2027;
    return latinSign || punctuation;
}

/// The room of every tabular digit: a zero's, as in fonts that draw tabular figures of their own. The widest digit's
/// would leave a narrow one standing alone in a gap.
float FigureWidth(Font& font) {
    return font.Advance('0');
}

float WidthOf(const StyledCharacter& character, const TextStyle& style) {
    switch (character.kind) {
    case Kind::Sprite:
        return TextMesher::InlineAdvance(*TextMesher::InlineSprite(style, character.spriteIndex)) * character.size;
    case Kind::Quad:
        return character.size * character.aspect;
    case Kind::Letter:
        break;
    }
    const float widening = character.bold ? 2 * TextMesher::kBoldThickening : 0;
    return (style.font->Advance(character.codePoint) + widening) * character.size + style.characterSpacing;
}

} // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, const Rect& box) : _style(style) {
    if (!_style.font) {
        _style.font = Font::Default();
    }
    MeasureCharacters(text);
    if (_style.fit) {
        Fit(box);
    }
    BreakLines(box.width, true);
    CutOverflow(box);
    Align(box);
}

Vector2 TextLayout::Measure(std::string_view text, const TextStyle& style, float width) {
    TextStyle unbounded = style;
    unbounded.fit = false;
    unbounded.overflow = TextOverflow::Overflow;
    return TextLayout(text, unbounded, {0, 0, width, 0}).Size();
}

float TextLayout::WellBrokenWidth(std::string_view text, const TextStyle& style, float width, float widest) {
    if (!(widest > width)) {
        return width;
    }
    TextStyle unbounded = style;
    unbounded.fit = false;
    unbounded.overflow = TextOverflow::Overflow;
    const TextLayout atWidest(text, unbounded, {0, 0, widest, 0});
    const auto breaksAsWell = [&](float narrower) {
        const TextLayout layout(text, unbounded, {0, 0, narrower, 0});
        return layout.LineCount() <= atWidest.LineCount() && layout._breakCosts <= atWidest._breakCosts;
    };
    if (breaksAsWell(width)) {
        return width;
    }
    float tooNarrow = width;
    float holds = widest;
    for (int step = 0; step < 12; ++step) {
        const float middle = (tooNarrow + holds) / 2;
        (breaksAsWell(middle) ? holds : tooNarrow) = middle;
    }
    return holds;
}

void TextLayout::MeasureCharacters(std::string_view text) {
    const float figureWidth = _style.tabularDigits ? FigureWidth(*_style.font) : 0;
    bool previousIsDigit = false;
    char32_t previous = 0;
    for (StyledCharacter& character : ParseMarkup(text, _style.fontSize, _style.richText)) {
        const bool joinsAName = character.kind == Kind::Letter && character.codePoint == kNoBreakSpace;
        if (joinsAName) {
            character.codePoint = ' ';
        }
        character.bold |= _style.bold;
        character.italic |= _style.italic;
        const bool tabular = _style.tabularDigits && IsDigit(character);
        // Kerning would undo the even rhythm of tabular digits.
        const float kerning = tabular || (_style.tabularDigits && previousIsDigit)
                                  ? 0
                                  : _style.font->Kerning(previous, character.codePoint) * character.size;
        const float width = WidthOf(character, _style);
        const float widening = tabular ? (figureWidth - _style.font->Advance(character.codePoint)) * character.size : 0;
        _cells.push_back({character, width + widening, kerning, 0, widening / 2});
        _cells.back().joinsAName = joinsAName;
        previous = character.codePoint;
        previousIsDigit = tabular;
    }
    MarkBreaks();
}

void TextLayout::MarkBreaks() {
    const int count = CharacterCount();
    // Whether each character belongs to a word that is a number: one of figures and signs alone, with a figure, or a
    // part of a duration.
    std::vector<bool> inNumber(count, false);
    std::vector<bool> inDuration(count, false);
    // And whether it belongs to a word that leads into the next: a sentence's first word after another sentence, a
    // word of one letter, a small word of two, as the "de" and "la" of "Alturas de la Tormenta", or one of the small
    // words of three, as "los" and "the".
    std::vector<bool> inLeadingWord(count, false);
    // And whether it belongs to a word that ends a sentence.
    std::vector<bool> inLastWord(count, false);
    bool afterASentence = false;
    for (int first = 0; first < count;) {
        int end = first;
        bool figures = false;
        bool onlyFigures = true;
        while (end < count && !IsBlank(_cells[end].character)) {
            figures |= IsDigit(_cells[end].character);
            onlyFigures &= IsFigureOrSign(_cells[end].character);
            ++end;
        }
        if (end > first) {
            const bool duration = IsDurationPart(first, end);
            const bool oneLetter = end - first == 1 && !IsFigureOrSign(_cells[first].character);
            const bool shortWord = (end - first == 2 && IsLowercase(_cells[first].character) &&
                                    IsLowercase(_cells[first + 1].character)) ||
                                   IsSmallWord(first, end);
            std::fill(inNumber.begin() + first, inNumber.begin() + end, (figures && onlyFigures) || duration);
            std::fill(inDuration.begin() + first, inDuration.begin() + end, duration);
            std::fill(inLeadingWord.begin() + first, inLeadingWord.begin() + end,
                      afterASentence || oneLetter || shortWord);
            afterASentence = EndsASentence(first, end);
            std::fill(inLastWord.begin() + first, inLastWord.begin() + end, afterASentence);
        }
        first = end == first ? first + 1 : end;
    }
    // A number keeps to the words beside it: "level" at a line's end and "4" on the next read as two things, and so
    // do "4" and "moves". Where the three do not fit on one line, the number goes on with its unit; one that starts a
    // sentence starts a line as any word does. "1m" at a line's end and "54s" on the next read as two times, and
    // "colour" and "bomb" as two things where a no-break space makes them one. A sentence's first word at a line's
    // end, as "Te" in "¡Fíjate, un huevo! Te / espera", a lone "a" or the "de" of "Alturas de / la Tormenta", hangs
    // from the words before it, and goes on with the words after it.
    for (int index = 0; index < count; ++index) {
        Cell& cell = _cells[index];
        cell.breakCost = AllowsBreakAfter(cell.character) ? BreakCost::Free : BreakCost::Never;
        if (!IsWordSpace(cell.character)) {
            continue;
        }
        int before = index - 1;
        while (before >= 0 && IsWordSpace(_cells[before].character)) {
            --before;
        }
        int after = index + 1;
        while (after < count && IsWordSpace(_cells[after].character)) {
            ++after;
        }
        if (before >= 0 && after < count && inDuration[before] && inDuration[after]) {
            cell.breakCost = BreakCost::InsideADuration;
        } else if (before >= 0 && inNumber[before]) {
            cell.breakCost = BreakCost::AfterANumber;
        } else if (after < count && inNumber[after] && !(before >= 0 && inLastWord[before])) {
            cell.breakCost = BreakCost::BeforeANumber;
        } else if (before >= 0 && inLeadingWord[before]) {
            cell.breakCost = BreakCost::AfterALeadingWord;
        }
        if (cell.joinsAName) {
            const bool afterALeadingWord = before >= 0 && inLeadingWord[before];
            cell.breakCost = std::max(cell.breakCost, afterALeadingWord ? BreakCost::InsideANameAfterALeadingWord
                                                                        : BreakCost::InsideAName);
        }
        cell.endsASentence = cell.breakCost == BreakCost::Free && before >= 0 && inLastWord[before];
    }
}

bool TextLayout::IsSmallWord(int first, int end) const {
    if (end - first != 3) {
        return false;
    }
    return std::ranges::any_of(kSmallWords, [&](std::u32string_view word) {
        for (int index = 0; index < 3; ++index) {
            if (_cells[first + index].character.kind != Kind::Letter ||
                _cells[first + index].character.codePoint != word[index]) {
                return false;
            }
        }
        return true;
    });
}

bool TextLayout::EndsASentence(int first, int end) const {
    // Closing marks after its point, as in "huevo!»" or "(fin.)", leave it the end of a sentence.
    while (end > first &&
           (_cells[end - 1].character.codePoint == ')' || _cells[end - 1].character.codePoint == '"' ||
            _cells[end - 1].character.codePoint == 0xBB || _cells[end - 1].character.codePoint == 0x201D)) {
        --end;
    }
    if (end == first) {
        return false;
    }
    const char32_t last = _cells[end - 1].character.codePoint;
    return last == '.' || last == '!' || last == '?' || last == kEllipsis;
}

bool TextLayout::IsDurationPart(int first, int end) const {
    // Marks around it, as in "(1m" or "54s.", leave it a duration.
    const auto isMark = [&](int index) {
        return IsFigureOrSign(_cells[index].character) && !IsDigit(_cells[index].character);
    };
    while (first < end && isMark(first)) {
        ++first;
    }
    while (end > first && isMark(end - 1)) {
        --end;
    }
    if (end - first < 2) {
        return false;
    }
    for (int index = first; index < end - 1; ++index) {
        if (!IsDigit(_cells[index].character)) {
            return false;
        }
    }
    const char32_t unit = _cells[end - 1].character.codePoint;
    return unit == 'd' || unit == 'h' || unit == 'm' || unit == 's';
}

void TextLayout::Fit(const Rect& box) {
    if (_style.fontSize <= _style.minFontSize || Fits(box, 1)) {
        return;
    }
    float fitting = std::max(_style.minFontSize, 0.0f) / _style.fontSize;
    float tooLarge = 1;
    // How badly the lines of the largest letters that fit read; none yet where even the smallest letters do not fit.
    std::optional<int> flaws;
    for (int step = 0; step < 8; ++step) {
        const float middle = (fitting + tooLarge) / 2;
        if (Fits(box, middle)) {
            fitting = middle;
            flaws = Flaws();
        } else {
            tooLarge = middle;
        }
    }
    if (!flaws && Fits(box, fitting)) {
        flaws = Flaws();
    }
    // The largest letters that fit fill their lines to the brim, wherever the lines then end. Letters a little smaller
    // may end them better: "…guardar tu progreso: / su almacenamiento…", not "…guardar tu progreso: su /
    // almacenamiento…".
    const float largest = fitting;
    for (int step = 1; step <= kSmallerFits && flaws.value_or(0) > 0; ++step) {
        const float smaller = largest * (1 - kSmallerFitStep * static_cast<float>(step));
        if (smaller * _style.fontSize < _style.minFontSize) {
            break;
        }
        if (Fits(box, smaller) && Flaws() < *flaws) {
            fitting = smaller;
            flaws = Flaws();
        }
    }
    _scale = fitting;
}

bool TextLayout::Fits(const Rect& box, float scale) {
    _scale = scale;
    const bool wordsAreWhole = BreakLines(box.width);
    const Vector2 size = Size();
    return wordsAreWhole && size.x <= box.width + kSlack && size.y <= box.height + kSlack;
}

bool TextLayout::BreakLines(float width, bool balance) {
    // A paragraph is read as a whole of its own: the word alone at its end, and how even its lines are, are its own
    // whatever paragraph follows it.
    const bool balances = balance && AnchorAcross(_style.alignment) == 0.5f && _style.wrap && std::isfinite(width) &&
                          _style.overflow == TextOverflow::Overflow;
    _lines.clear();
    int breakCosts = 0;
    int sentencesEnded = 0;
    bool wordsAreWhole = true;
    for (Paragraph paragraph;; paragraph.first = paragraph.end) {
        paragraph.firstLine = _lines.size();
        paragraph.end = paragraph.first;
        bool closed = false;
        while (paragraph.end < CharacterCount() && !closed) {
            closed = _cells[paragraph.end++].character.codePoint == '\n';
        }
        // Balancing weighs how even the lines are once it has found its width.
        const bool paragraphIsWhole = BreakParagraph(width, paragraph, balance && !balances);
        if (paragraphIsWhole && balances) {
            Balance(width, paragraph);
        }
        wordsAreWhole &= paragraphIsWhole;
        breakCosts += _breakCosts;
        sentencesEnded += _sentencesEnded;
        if (!closed) {
            break;
        }
    }
    _breakCosts = breakCosts;
    _sentencesEnded = sentencesEnded;
    return wordsAreWhole;
}

bool TextLayout::BreakParagraph(float width, const Paragraph& paragraph, bool even) {
    const bool wordsAreWhole = BreakWell(width, paragraph);
    if (AnchorAcross(_style.alignment) != 0.5f) {
        return wordsAreWhole;
    }
    const int flaws = Flaws(paragraph);
    TakeDownTheWordBeforeALoneOne(width, paragraph);
    // Another breaking in as many lines may read better: "¡Vuelve a correr / el agua!" where ending each line at its
    // last free place gave "¡Vuelve a correr el / agua!", "Build the / rope bridge" where keeping "the" with "rope"
    // gave "Build the rope / bridge", "Cuando esté listo, / tu nuevo dragón saldrá / del cascarón allí." where taking
    // words down to the last one left "dragón saldrá" short between full lines, and "Tus vidas están llenas / otra
    // vez." where lines that end well left "vez." alone between full ones.
    const bool flawed = flaws > 0 || Flaws(paragraph) > 0;
    if (wordsAreWhole && (flawed || (even && _style.wrap && _lines.size() > paragraph.firstLine + 1))) {
        BreakWithFewestFlaws(width, paragraph);
    }
    return wordsAreWhole;
}

int TextLayout::Flaws(const Paragraph& paragraph) const {
    const bool lone = EndsWithALoneWord(paragraph) && !_cells[_lines.back().first - 1].endsASentence;
    return _breakCosts + (lone ? 1 : 0);
}

namespace {

/// How a breaking into lines reads: the worse, the greater.
struct Reading {
    int flaws = std::numeric_limits<int>::max();
    int sentences = 0;
    float unevenness = 0;

    /// Lines that end as well are better where they are more even by more than `tie`.
    bool BetterThan(const Reading& other, float tie = kSlack) const {
        if (flaws != other.flaws) {
            return flaws < other.flaws;
        }
        if (sentences != other.sentences) {
            return sentences > other.sentences;
        }
        return unevenness < other.unevenness - tie;
    }
};

float Unevenness(float width, float lineWidth) {
    return (width - lineWidth) * (width - lineWidth);
}

} // namespace

void TextLayout::BreakWithFewestFlaws(float width, const Paragraph& paragraph) {
    const std::size_t mostLines = _lines.size() - paragraph.firstLine;
    Reading now{Flaws(paragraph), _sentencesEnded, 0};
    for (std::size_t line = paragraph.firstLine; line < _lines.size(); ++line) {
        now.unevenness += Unevenness(width, _lines[line].width);
    }
    const bool closed = paragraph.end > paragraph.first && _cells[paragraph.end - 1].character.codePoint == '\n';
    const int textEnd = closed ? paragraph.end - 1 : paragraph.end;
    // The places where a line may start: the paragraph's start, and after each place to end a line before a word.
    std::vector<int> starts{paragraph.first};
    for (int index = paragraph.first + 1; index < textEnd; ++index) {
        if (_cells[index - 1].breakCost != BreakCost::Never && !IsBlank(_cells[index].character)) {
            starts.push_back(index);
        }
    }
    // How the text before each start, or before the paragraph's end, reads best in each number of lines, and where
    // the last of those lines starts.
    struct Way {
        Reading reading;
        int from = -1;
    };
    const std::size_t places = starts.size();
    std::vector<Way> ways((places + 1) * (mostLines + 1));
    const auto way = [&](std::size_t place, std::size_t lines) -> Way& {
        return ways[place * (mostLines + 1) + lines];
    };
    way(0, 0).reading.flaws = 0;
    for (std::size_t place = 0; place < places; ++place) {
        const int first = starts[place];
        float pen = 0;
        float lineWidth = 0;
        int words = 0;
        std::size_t next = place + 1;
        for (int index = first; index <= textEnd; ++index) {
            const bool atTheEnd = index == textEnd;
            if (atTheEnd || (next < places && index == starts[next])) {
                // The line from `first` to here; the last one flawed where it holds a word alone.
                const bool lone = atTheEnd && place > 0 && words == 1 && !_cells[first - 1].endsASentence;
                const int flaws = atTheEnd ? (lone ? 1 : 0) : static_cast<int>(_cells[index - 1].breakCost);
                const int sentence = !atTheEnd && _cells[index - 1].endsASentence ? 1 : 0;
                const std::size_t to = atTheEnd ? places : next;
                for (std::size_t lines = 0; lines < mostLines; ++lines) {
                    const Reading& before = way(place, lines).reading;
                    if (before.flaws == std::numeric_limits<int>::max()) {
                        continue;
                    }
                    const Reading reading{before.flaws + flaws, before.sentences + sentence,
                                          before.unevenness + Unevenness(width, lineWidth)};
                    if (reading.BetterThan(way(to, lines + 1).reading)) {
                        way(to, lines + 1) = {reading, static_cast<int>(place)};
                    }
                }
                next += atTheEnd ? 0 : 1;
            }
            if (atTheEnd) {
                break;
            }
            const Cell& cell = _cells[index];
            pen += (cell.width + (index > first ? cell.kerning : 0)) * _scale;
            if (!IsBlank(cell.character)) {
                if (pen > width + kSlack) {
                    break;
                }
                words += index == first || IsBlank(_cells[index - 1].character) ? 1 : 0;
                lineWidth = pen;
            }
        }
    }
    // The fewest flaws in as few lines as they allow, if that reads better than the lines as they are.
    std::size_t best = 0;
    for (std::size_t lines = 1; lines <= mostLines; ++lines) {
        if (way(places, lines).from >= 0 &&
            (best == 0 || way(places, lines).reading.flaws < way(places, best).reading.flaws)) {
            best = lines;
        }
    }
    // Lines that end as well as those first broken, each as full as it could be, and that are more even only by less
    // than a letter's room on each line, are as even: the few pixels that their letters differ by say nothing of how
    // they read, and the lines stay as first broken: "these rings come out / on the other side", not "these rings
    // come / out on the other side".
    const float letter = _style.fontSize * _scale / 2;
    const float nearlyAsEven = letter * letter * static_cast<float>(mostLines);
    if (best == 0 || !way(places, best).reading.BetterThan(now, nearlyAsEven)) {
        return;
    }
    std::vector<int> ends{paragraph.end};
    std::size_t place = places;
    for (std::size_t lines = best; lines > 0; --lines) {
        place = static_cast<std::size_t>(way(place, lines).from);
        ends.push_back(starts[place]);
    }
    _lines.resize(paragraph.firstLine);
    _breakCosts = 0;
    for (std::size_t line = ends.size() - 1; line > 0; --line) {
        _lines.push_back(MakeLine(ends[line], ends[line - 1]));
        _breakCosts += line + 1 < ends.size() ? static_cast<int>(_cells[ends[line] - 1].breakCost) : 0;
    }
    _sentencesEnded = way(places, best).reading.sentences;
}

bool TextLayout::BreakWell(float width, const Paragraph& paragraph) {
    // Centred lines, each read as a whole, read best where a line ends with its sentence: "¡Fíjate, un huevo! / Te
    // espera en la incubadora." rather than "¡Fíjate, un huevo! Te espera / en la incubadora.".
    const bool centred = AnchorAcross(_style.alignment) == 0.5f;
    const Preferences all{.keepLeadingWords = true, .endSentences = centred};
    bool preferred = false;
    const bool wordsAreWhole = BreakLines(width, all, preferred, paragraph);
    if (!preferred) {
        return wordsAreWhole;
    }
    // Neither may cost a line: in a narrow column "Caen / como las / piezas" and "nunca / se / combinan" read worse
    // than "Caen como / las piezas" and "nunca se / combinan".
    const std::size_t lines = _lines.size() - paragraph.firstLine;
    const bool looseWordsAreWhole = BreakLines(width, {}, preferred, paragraph);
    const std::size_t fewest = _lines.size() - paragraph.firstLine;
    if (lines <= fewest) {
        return BreakLines(width, all, preferred, paragraph);
    }
    if (!centred) {
        return looseWordsAreWhole;
    }
    const bool keptWordsAreWhole = BreakLines(width, {.keepLeadingWords = true}, preferred, paragraph);
    if (_lines.size() - paragraph.firstLine <= fewest) {
        return keptWordsAreWhole;
    }
    return BreakLines(width, {}, preferred, paragraph);
}

void TextLayout::TakeDownTheWordBeforeALoneOne(float width, const Paragraph& paragraph) {
    // "tu nuevo dragón saldrá del cascarón / allí." leaves its last word alone under a full line; "tu nuevo dragón
    // saldrá / del cascarón allí." reads as one. The word goes down where the last line holds the two and its line
    // may end before it.
    const std::size_t count = _lines.size();
    if (count < paragraph.firstLine + 2 || !_style.wrap || !EndsWithALoneWord(paragraph)) {
        return;
    }
    const Line above = _lines[count - 2];
    const Line last = _lines.back();
    // A word that leads into it goes down with it: "saldrá / del cascarón allí.".
    int start = above.end;
    do {
        while (start > above.first && IsBlank(_cells[start - 1].character)) {
            --start;
        }
        while (start > above.first && !IsBlank(_cells[start - 1].character)) {
            --start;
        }
    } while (start > above.first && _cells[start - 1].breakCost == BreakCost::AfterALeadingWord);
    if (start <= above.first || _cells[start - 1].breakCost != BreakCost::Free || _cells[above.end - 1].endsASentence) {
        return;
    }
    float pen = 0;
    for (int index = start; index < last.end; ++index) {
        pen += (_cells[index].width + (index > start ? _cells[index].kerning : 0)) * _scale;
    }
    if (pen > width + kSlack) {
        return;
    }
    _breakCosts -= static_cast<int>(_cells[above.end - 1].breakCost);
    _lines.resize(count - 2);
    _lines.push_back(MakeLine(above.first, start));
    _lines.push_back(MakeLine(start, last.end));
}

int TextLayout::Flaws() const {
    int flaws = 0;
    // A line that its line break closes ends its paragraph; the next starts a new one.
    const auto endsAParagraph = [&](const Line& line) {
        return line.end > line.first && _cells[line.end - 1].character.codePoint == '\n';
    };
    std::size_t paragraphStart = 0;
    for (std::size_t line = 0; line < _lines.size(); ++line) {
        const bool last = line + 1 == _lines.size() || endsAParagraph(_lines[line]);
        if (!last) {
            const int next = _lines[line + 1].first;
            flaws += next > 0 ? static_cast<int>(_cells[next - 1].breakCost) : 0;
            continue;
        }
        const Line& alone = _lines[line];
        if (line > paragraphStart && alone.first > 0 && WordsOn(alone) == 1 && !_cells[alone.first - 1].endsASentence) {
            ++flaws;
        }
        paragraphStart = line + 1;
    }
    return flaws;
}

bool TextLayout::EndsWithALoneWord(const Paragraph& paragraph) const {
    if (_lines.size() < paragraph.firstLine + 2) {
        return false;
    }
    return WordsOn(_lines.back()) == 1;
}

float TextLayout::NameWidth(int first, int end) const {
    float pen = 0;
    float width = 0;
    for (int index = first; index < end; ++index) {
        const Cell& cell = _cells[index];
        const bool insideTheName = cell.breakCost == BreakCost::Never || cell.breakCost == BreakCost::InsideAName ||
                                   cell.breakCost == BreakCost::InsideANameAfterALeadingWord;
        if (cell.character.codePoint == '\n' || (IsBlank(cell.character) && !insideTheName)) {
            break;
        }
        pen += (cell.width + (index > first ? cell.kerning : 0)) * _scale;
        if (!IsBlank(cell.character)) {
            width = pen;
        }
        if (!insideTheName) {
            break;
        }
    }
    return width;
}

int TextLayout::WordsOn(const Line& line) const {
    int words = 0;
    for (int index = line.first; index < line.end; ++index) {
        words += !IsBlank(_cells[index].character) && (index == line.first || IsBlank(_cells[index - 1].character));
    }
    return words;
}

bool TextLayout::BreakLines(float width, Preferences preferences, bool& preferred, const Paragraph& paragraph) {
    _lines.resize(paragraph.firstLine);
    _breakCosts = 0;
    _sentencesEnded = 0;
    preferred = false;
    bool wordsAreWhole = true;
    int first = paragraph.first;
    // Where the line could end last, for each cost of ending it there, and after a sentence.
    std::array<int, kBreakCosts> lastBreak{};
    int lastSentenceEnd = 0;
    float pen = 0;
    for (int index = paragraph.first; index < paragraph.end; ++index) {
        const Cell& cell = _cells[index];
        pen += (cell.width + (index > first ? cell.kerning : 0)) * _scale;
        const bool overruns = _style.wrap && pen > width + kSlack && index > first && !IsBlank(cell.character);
        if (overruns || cell.character.codePoint == '\n') {
            const auto cheapest = std::ranges::find_if(lastBreak, [&](int end) { return end > first; });
            const bool breaksAWord = overruns && cheapest == lastBreak.end();
            const auto cost = static_cast<BreakCost>(cheapest - lastBreak.begin());
            const bool breaksAName = overruns && !breaksAWord &&
                                     (cost == BreakCost::InsideADuration || cost == BreakCost::InsideAName ||
                                      cost == BreakCost::InsideANameAfterALeadingWord);
            const bool endsASentence =
                overruns && cheapest == lastBreak.begin() && lastSentenceEnd > first && lastSentenceEnd < *cheapest;
            int end = !overruns ? index + 1 : breaksAWord ? index : endsASentence ? lastSentenceEnd : *cheapest;
            // A name wider than the box parts wherever it stands, so the line goes on into it rather than leave a
            // short line before it: "¡Una bomba / de color!", not "¡Una / bomba / de color!".
            bool partsAName = breaksAName;
            if (overruns && !breaksAWord && !breaksAName && !endsASentence &&
                NameWidth(end, paragraph.end) > width + kSlack) {
                for (const BreakCost inside : {BreakCost::InsideAName, BreakCost::InsideANameAfterALeadingWord}) {
                    if (const int place = lastBreak[static_cast<int>(inside)]; place > end) {
                        end = place;
                        partsAName = true;
                        break;
                    }
                }
            }
            wordsAreWhole &= !breaksAWord && !partsAName;
            if (overruns && !breaksAWord) {
                // Counted as the place costs, whether or not this breaking heeds it.
                _breakCosts += static_cast<int>(_cells[end - 1].breakCost);
                _sentencesEnded += _cells[end - 1].endsASentence ? 1 : 0;
                const int leading = lastBreak[static_cast<int>(BreakCost::AfterALeadingWord)];
                preferred |= endsASentence || (preferences.keepLeadingWords && leading > end);
            }
            _lines.push_back(MakeLine(first, end));
            first = end;
            index = end - 1;
            pen = 0;
        } else if (cell.breakCost != BreakCost::Never) {
            const bool loose = !preferences.keepLeadingWords && cell.breakCost == BreakCost::AfterALeadingWord;
            lastBreak[static_cast<int>(loose ? BreakCost::Free : cell.breakCost)] = index + 1;
            if (preferences.endSentences && cell.endsASentence) {
                lastSentenceEnd = index + 1;
            }
        }
    }
    // A paragraph that its line break closes ends with the line that holds it.
    if (first < paragraph.end || paragraph.first == paragraph.end ||
        _cells[paragraph.end - 1].character.codePoint != '\n') {
        _lines.push_back(MakeLine(first, paragraph.end));
    }
    return wordsAreWhole;
}

void TextLayout::Balance(float width, const Paragraph& paragraph) {
    const std::size_t count = _lines.size() - paragraph.firstLine;
    if (count < 2) {
        return;
    }
    // A box narrower than the lines' mean width would need more of them.
    float meanWidth = 0;
    for (std::size_t line = paragraph.firstLine; line < _lines.size(); ++line) {
        meanWidth += _lines[line].width / static_cast<float>(count);
    }
    // Nor may a narrower box end a line at a worse place than the full width does, as after a sentence's first word,
    // or end fewer lines with their sentence.
    const int breakCosts = _breakCosts;
    const int flaws = Flaws(paragraph);
    const int sentencesEnded = _sentencesEnded;
    float holds = width;
    float tooNarrow = std::min(meanWidth, width);
    for (int step = 0; step < 10; ++step) {
        const float middle = (holds + tooNarrow) / 2;
        if (BreakParagraph(middle, paragraph, false) && _lines.size() - paragraph.firstLine == count &&
            _breakCosts <= breakCosts && Flaws(paragraph) <= flaws && _sentencesEnded >= sentencesEnded) {
            holds = middle;
        } else {
            tooNarrow = middle;
        }
    }
    BreakParagraph(holds, paragraph, true);
}

TextLayout::Line TextLayout::MakeLine(int first, int end) {
    Line line{.first = first, .end = end};
    float largestSize = first == end ? _style.fontSize : 0;
    float pen = 0;
    for (int index = first; index < end; ++index) {
        Cell& cell = _cells[index];
        cell.x = pen + (index > first ? cell.kerning * _scale : 0);
        pen = cell.x + cell.width * _scale;
        largestSize = std::max(largestSize, cell.character.size);
        if (!IsBlank(cell.character)) {
            line.width = pen;
        }
    }
    line.ascent = _style.font->Ascent() * largestSize * _scale;
    line.descent = _style.font->Descent() * largestSize * _scale;
    line.baseline = -line.ascent;
    if (!_lines.empty()) {
        line.baseline = _lines.back().baseline - (_lines.back().descent + line.ascent) * _style.lineSpacing;
    }
    return line;
}

void TextLayout::CutOverflow(const Rect& box) {
    if (_style.overflow == TextOverflow::Overflow) {
        return;
    }
    bool cut = false;
    while (_lines.size() > 1 && Size().y > box.height + kSlack) {
        _lines.pop_back();
        cut = true;
    }
    if (_style.overflow == TextOverflow::Ellipsis && (cut || _lines.back().width > box.width + kSlack)) {
        EndWithEllipsis(box.width);
    }
}

void TextLayout::EndWithEllipsis(float width) {
    const Line line = _lines.back();
    if (line.first == line.end) {
        return;
    }
    StyledCharacter dots = _cells[line.end - 1].character;
    dots.kind = Kind::Letter;
    dots.codePoint = kEllipsis;
    const float dotsWidth = WidthOf(dots, _style);
    const auto mustGo = [&](const Cell& cell) {
        return IsBlank(cell.character) || cell.x + (cell.width + dotsWidth) * _scale > width + kSlack;
    };
    _cells.resize(line.end);
    while (CharacterCount() > line.first && mustGo(_cells.back())) {
        _cells.pop_back();
    }
    _cells.push_back({dots, dotsWidth, 0, 0});
    _lines.pop_back();
    _lines.push_back(MakeLine(line.first, CharacterCount()));
}

void TextLayout::Align(const Rect& box) {
    const float across = AnchorAcross(_style.alignment);
    const float down = AnchorDown(_style.alignment);
    const float top = box.y + box.height - (box.height - Size().y) * down;
    for (Line& line : _lines) {
        line.left = box.x + (std::isfinite(box.width) ? (box.width - line.width) * across : 0);
        line.baseline += top;
    }
}

Vector2 TextLayout::Size() const {
    if (_lines.empty()) {
        return {};
    }
    return {std::ranges::max(_lines, {}, &Line::width).width,
            _lines.front().baseline + _lines.front().ascent - _lines.back().baseline + _lines.back().descent};
}

float TextLayout::CaretX(const Line& line, int index) const {
    if (index <= line.first || line.first == line.end) {
        return line.left;
    }
    const Cell& before = _cells[std::min(index, line.end) - 1];
    return line.left + before.x + before.width * _scale;
}

Rect TextLayout::Caret(int index) const {
    if (_lines.empty()) {
        return {};
    }
    const Line& line = *std::find_if(_lines.begin(), _lines.end() - 1, [&](const Line& it) { return index < it.end; });
    return {CaretX(line, index), line.baseline - line.descent, 0, line.ascent + line.descent};
}

int TextLayout::IndexAt(const Vector2& point) const {
    if (_lines.empty()) {
        return 0;
    }
    const Line& line = *std::find_if(_lines.begin(), _lines.end() - 1,
                                     [&](const Line& it) { return point.y >= it.baseline - it.descent; });
    // The place after a line's last character is the start of the next line.
    const int last = &line == &_lines.back() ? line.end : line.end - 1;
    int nearest = line.first;
    for (int index = line.first + 1; index <= last; ++index) {
        if (std::abs(CaretX(line, index) - point.x) < std::abs(CaretX(line, nearest) - point.x)) {
            nearest = index;
        }
    }
    return nearest;
}

std::vector<Surface> TextLayout::BuildSurfaces(int visibleCharacters) const {
    TextMesher mesher(_style, _scale);
    for (const Line& line : _lines) {
        for (int index = line.first; index < std::min(line.end, visibleCharacters); ++index) {
            const Cell& cell = _cells[index];
            mesher.Add(cell.character, {line.left + cell.x + cell.inset * _scale, line.baseline});
        }
    }
    return mesher.Finish();
}

} // namespace Velder
