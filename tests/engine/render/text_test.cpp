#include "drawing_test.h"

#include "engine/assets/resources.h"
#include "engine/text/font/font.h"
#include "engine/text/font/pair_kerning.h"
#include "engine/text/layout/text_layout.h"
#include "engine/text/overlay_label.h"

#include <tuple>

using namespace Velder;
using namespace Testing;

namespace {

using TextTest = DrawingTest;

std::u32string Letters(std::string_view text, bool richText = true) {
    std::u32string letters;
    for (const StyledCharacter& character : ParseMarkup(text, 20, richText)) {
        letters += character.kind == StyledCharacter::Kind::Letter ? character.codePoint : U'#';
    }
    return letters;
}

TEST(MarkupTest, OnlyWellFormedTagsVanish) {
    EXPECT_EQ(Letters("<b>a</b><i>ñ</i><sprite=3><quad size=9 /><br></color>"), U"añ##\n");
    EXPECT_EQ(Letters("1 < 2 <b>x<u><color=#12><size=big><sprite=><b"), U"1 < 2 x<u><color=#12><size=big><sprite=><b");
    EXPECT_EQ(Letters("<b>a", false), U"<b>a");
    EXPECT_EQ(Letters("a\xE2\x82z\xFF"), U"a\uFFFDz\uFFFD");
}

TEST(MarkupTest, LowercaseShowsTheLettersInsideItSmall) {
    EXPECT_EQ(Letters("Hábitat de <lowercase>Fuego Él ÑU 4</lowercase> Luz"), U"Hábitat de fuego él ñu 4 Luz");
    EXPECT_EQ(Letters("<lowercase>A</lowercase></lowercase>B"), U"aB");
    EXPECT_EQ(Letters("<lowercase>A", false), U"<lowercase>A");
}

TEST(MarkupTest, ClosingATagBringsBackWhatHeldBefore) {
    const auto text =
        ParseMarkup("<color=red><size=150%>a<color=#00ff0000><size=-5>b</size></color>c</color>d", 20, true);
    EXPECT_EQ(text[1].color, (Color{0, 1, 0, 0}));
    EXPECT_EQ(text[1].size, 15);
    EXPECT_EQ(text[2].color, Color::Red);
    EXPECT_EQ(text[2].size, 30);
    EXPECT_FALSE(text[3].color);
}

TEST_F(TextTest, LinesBreakBetweenWordsAndInsideOnlyThoseThatAreTooLong) {
    const TextStyle style{.alignment = TextAnchor::UpperLeft};
    const float width = TextLayout::Measure("mmm mmm", style).x;
    const std::pair<const char*, int> cases[] = {
        {"", 1}, {"mmm mmm   ", 1}, {"mmm mmm m", 2}, {"m\n\nm\n", 4}, {"m mmmmmmmmmm", 3}};
    for (const auto& [text, lines] : cases) {
        const TextLayout layout(text, style, {0, 0, width, 10});
        EXPECT_EQ(layout.LineCount(), lines) << text;
        EXPECT_LE(layout.Size().x, width + 0.1f) << text;
    }
    EXPECT_EQ(TextLayout("mm", style, {}).LineCount(), 2) << "a box without width takes a letter a line";
}

/// A text laid out in a box as wide as `fits`, and the words that should stand together at its next line's start.
struct LineBreak {
    std::string_view text;
    std::string_view fits;
    std::string_view nextLine;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

/// Expects the words to stand on one line together and, in lines that fill their width, to start it; centred lines
/// balanced against each other may start it earlier. Returns how many lines the text takes.
int ExpectTheNextLine(const LineBreak& lineBreak) {
    const TextStyle style{.alignment = lineBreak.alignment};
    const TextLayout layout(lineBreak.text, style, {0, 0, TextLayout::Measure(lineBreak.fits, style).x, 400});
    // Characters are counted as they show.
    const std::u32string next = Letters(lineBreak.nextLine);
    const int second = static_cast<int>(std::u32string_view(Letters(lineBreak.text)).find(next));
    const int last = second + static_cast<int>(next.size()) - 1;
    if (AnchorAcross(lineBreak.alignment) != 0.5f) {
        EXPECT_NE(layout.Caret(second).y, layout.Caret(second - 1).y) << lineBreak.text;
    }
    EXPECT_EQ(layout.Caret(second).y, layout.Caret(last).y) << lineBreak.text << " in " << lineBreak.fits;
    return layout.LineCount();
}

// "nivel" at a line's end and "4" at the next line's start read as two things: a number keeps to the words beside it,
// and where the three do not fit on a line it goes on with the word after it, as a count with its unit.
TEST_F(TextTest, ANumberStaysOnTheLineOfTheWordsBesideIt) {
    for (const LineBreak& lineBreak :
         {LineBreak{"a partir del nivel 4 rompe", "a partir del nivel", "nivel 4 rompe"},
          LineBreak{"Consigue 5 movimientos más", "5 movimientos más", "5 movimientos más"},
          LineBreak{"go on to level ¡12! now", "go on to level", "level ¡12! now"},
          LineBreak{"in 1m 54s", "in 1m 54", "1m 54s"},
          LineBreak{"Well done, keep going. 5 moves", "Well done, keep going. 5 mo", "5 moves"}}) {
        EXPECT_EQ(ExpectTheNextLine(lineBreak), 2) << lineBreak.text;
    }
}

// "¡Fíjate, un huevo! Te" at a line's end leaves "Te" hanging from the sentence before it, "crecer a" its "a" from the
// words before it, "Alturas de / la Tormenta" cuts a name in its middle, and "salen de los / puzles." and "with the /
// pieces" leave an article behind: such a word goes on with the words after it, unless nothing else on its line can end
// it or the text would take a line more for it. Centred lines, as in the mentor's bubble and an island's name, keep it
// so however narrow the box that balances them.
TEST_F(TextTest, ASentencesFirstWordALoneLetterAndASmallWordGoOnWithTheWordsAfterThem) {
    constexpr TextAnchor kCentred = TextAnchor::MiddleCenter;
    for (const LineBreak& lineBreak :
         {LineBreak{"¡Fíjate, un huevo! Te espera en la incubadora.", "¡Fíjate, un huevo! Te", "Te espera"},
          LineBreak{"Debe tener un nombre. ¿Qué nombre le ponemos?", "Debe tener un nombre. ¿Qué", "¿Qué nombre"},
          LineBreak{"Ya llega… Mira arriba", "Ya llega… Mira", "Mira arriba"},
          LineBreak{"La comida hace crecer a los dragones", "La comida hace crecer a", "a los dragones"},
          LineBreak{"Well done! A new dragon", "Well done! A ne", "A new"},
          LineBreak{"Nuevo. Te espera", "Nuevo. Te esp", "Te espera"},
          LineBreak{"Un huevo de la Tormenta", "Un huevo de la Tor", "de la Tormenta"},
          LineBreak{"Las estrellas salen de los puzles.", "Las estrellas salen de los", "de los puzles."},
          LineBreak{"Swap it with the pieces", "Swap it with the pi", "the pieces"},
          {"¡Fíjate, un huevo! Te espera en la incubadora.", "¡Fíjate, un huevo! Te espera", "Te espera", kCentred},
          {"¡Fíjate, un huevo! Te espera en la incubadora.", "Te espera en la incubadora.", "Te espera", kCentred},
          {"Debe tener un nombre. ¿Qué nombre le ponemos?", "Debe tener un nombre. ¿Qué", "¿Qué nombre", kCentred},
          {"La comida hace crecer a los dragones", "La comida hace crecer a", "a los", kCentred},
          {"Well done! A new dragon", "Well done! A ne", "A new", kCentred},
          {"<quad size=24 />Alturas de la Tormenta", "<quad size=24 />Alturas de la Torm", "de la Tormenta", kCentred},
          {"Alturas de la Tormenta", "Alturas de la Torm", "de la Tormenta", kCentred},
          {"Las estrellas salen de los puzles.", "Las estrellas salen de los", "los puzles.", kCentred},
          {"Tap the level button, then Play, and win your first one!", "Tap the level button, then Play, and",
           "and win", kCentred}}) {
        EXPECT_GE(ExpectTheNextLine(lineBreak), 2) << lineBreak.text;
    }
    // A word that leads into the next still ends a line where no other word on it can, or where going on with the words
    // after it would take the text a line more: "Te" or "se" would stand on a line of its own.
    EXPECT_EQ(ExpectTheNextLine({"Sí. Te esperamos", "Te esperamo", "esperamos"}), 2) << "Sí. Te / esperamos";
    EXPECT_EQ(ExpectTheNextLine({"nunca se combinan", "combinan", "combinan", TextAnchor::MiddleCenter}), 2)
        << "nunca se / combinan, not nunca / se / combinan";
}

// Centred lines end with their sentence where that takes the text no more lines: "¡Fíjate, un huevo! / Te espera en la
// incubadora." reads better than "¡Fíjate, un huevo! Te espera / en la incubadora.". Lines that fill their width end
// where the line is full.
TEST_F(TextTest, CentredLinesEndWithTheirSentenceWhereThatCostsNoLine) {
    constexpr TextAnchor kCentred = TextAnchor::MiddleCenter;
    const std::string_view egg = "¡Fíjate, un huevo! Te espera en la incubadora.";
    EXPECT_EQ(ExpectTheNextLine({egg, "Te espera en la incubadora.", "Te espera en la incubadora.", kCentred}), 2);
    EXPECT_EQ(ExpectTheNextLine({egg, "¡Fíjate, un huevo! Te espera", "en la incubadora."}), 2);
    // Where ending with the sentence would take a line more, the line goes on past it.
    const TextStyle centred{.alignment = kCentred};
    const float narrow = TextLayout::Measure("¡Bien! Las piezas alineadas", centred).x;
    EXPECT_EQ(TextLayout("¡Bien! Las piezas alineadas desaparecen.", centred, {0, 0, narrow, 200}).LineCount(), 2)
        << "not ¡Bien! / Las piezas alineadas / desaparecen.";
}

// A centred text's last word does not stand alone under a full line where the word before it fits beside it:
// "dragón saldrá del cascarón / allí." reads "dragón saldrá del / cascarón allí.".
TEST_F(TextTest, ACentredTextsLastWordTakesTheWordBeforeItAlong) {
    const TextStyle centred{.alignment = TextAnchor::MiddleCenter};
    const std::string_view hatchery = "Toca la incubadora bajo la flecha para ver tu huevo. Cuando esté listo, tu "
                                      "nuevo dragón saldrá del cascarón allí.";
    const std::u32string letters = Letters(hatchery);
    const int there = static_cast<int>(letters.find(U"allí"));
    const int before = static_cast<int>(letters.find(U"cascarón"));
    for (const float width : {375.0f, 385.0f, 395.0f, 315.0f}) {
        const TextLayout layout(hatchery, centred, {0, 0, width, 400});
        EXPECT_EQ(layout.Caret(there).y, layout.Caret(before).y) << "in " << width;
        EXPECT_LE(layout.Size().x, width + 0.01f) << "in " << width;
    }
}

// Where every small word cannot go on with the words after it without a line more, centred lines give up only those
// that they must, "¡Vuelve a correr / el agua! Valflor" rather than "¡Vuelve a correr el / agua!", and a last word
// alone counts as much as one of them: "Build the / rope bridge" rather than "Build the rope / bridge", "tu nuevo
// dragón saldrá / del cascarón allí." rather than "saldrá del / cascarón allí.". Where taking a word down to the last
// one leaves a short line between full ones, the other breakings are weighed too: "Cuando esté listo, / tu nuevo dragón
// saldrá / del cascarón allí." rather than "Cuando esté listo, tu nuevo / dragón saldrá / del cascarón allí.".
TEST_F(TextTest, CentredLinesEndWhereTheyReadBestInAsManyLines) {
    constexpr TextAnchor kCentred = TextAnchor::MiddleCenter;
    const std::string_view hatchery = "Toca la incubadora bajo la flecha para ver tu huevo. Cuando esté listo, tu "
                                      "nuevo dragón saldrá del cascarón allí.";
    for (const auto& [lineBreak, lines] :
         {std::pair{LineBreak{"¡Vuelve a correr el agua! Valflor vuelve a estar viva.", "¡Vuelve a correr el ag",
                              "el agua!", kCentred},
                    3},
          {{"Build the rope bridge", "Build the rope", "rope bridge", kCentred}, 2},
          {{"Clear the old camp", "Clear the old", "old camp", kCentred}, 2},
          {{"Esto borra todo tu progreso y tus datos. ¿Seguro que quieres reiniciar?", "tu progreso y tus datos.",
            "quieres reiniciar?", kCentred},
           4},
          {{hatchery, "Cuando esté listo, tu nuevo d", "del cascarón allí.", kCentred}, 5},
          {{hatchery, "saldrá del cascarón allí.", "saldrá del cascarón allí.", kCentred}, 5}}) {
        EXPECT_EQ(ExpectTheNextLine(lineBreak), lines) << lineBreak.text << " in " << lineBreak.fits;
    }
    const std::u32string letters = Letters(hatchery);
    const TextStyle centred{.alignment = kCentred};
    for (const auto& [width, from, to] : {std::tuple{375.0f, U"tu nuevo", U"saldrá"},
                                          {425.0f, U"tu nuevo", U"saldrá"},
                                          {310.0f, U"dragón", U"saldrá"}}) {
        const TextLayout layout(hatchery, centred, {0, 0, width, 400});
        EXPECT_EQ(layout.Caret(static_cast<int>(letters.find(from))).y,
                  layout.Caret(static_cast<int>(letters.find(to))).y)
            << "in " << width;
    }
}

// Where every line already ends well, centred lines still take the breaking in as many lines whose lengths are the
// most even, heeding the same places to end them: "No dragon / lives here yet." rather than "No dragon lives here /
// yet.", a short word between full lines. Left-aligned lines go on filling each line.
TEST_F(TextTest, CentredLinesThatEndWellTakeTheEvenestBreakingInAsManyLines) {
    constexpr TextAnchor kCentred = TextAnchor::MiddleCenter;
    for (const auto& [lineBreak, lines] :
         {std::pair{LineBreak{"No dragon lives here yet. Hatch one to move in!", "No dragon lives here yet",
                              "lives here yet.", kCentred},
                    3},
          {{"Half the stones stand again. I can feel it humming!", "Half the stones stand ag", "stand again.",
            kCentred},
           3},
          {{"Tus vidas están llenas otra vez. ¡El siguiente nivel te espera!", "¡El siguiente nivel te espera!",
            "otra vez.", kCentred},
           3},
          {{"The spring has frozen solid. A warm hearth beside it should slowly melt the ice.", "it should slowly me",
            "hearth beside", kCentred},
           6},
          {{"Half the stones stand again. I can feel it humming!", "Half the stones stand ag", "again. I can"}, 3}}) {
        EXPECT_EQ(ExpectTheNextLine(lineBreak), lines) << lineBreak.text << " in " << lineBreak.fits;
    }
}

// Centred lines more even than those first broken only by a few pixels, less than a letter's room on each line, are as
// even, and the lines stay as first broken, each as full as it could be: "these rings come out / on the other side",
// not "these rings come / out on the other side". Lines clearly more even still win: "Ice holds / its piece in place."
// rather than "in place." short between two full lines.
TEST_F(TextTest, CentredLinesNearlyAsEvenAsTheFirstBrokenKeepThem) {
    const TextStyle centred{.fontSize = 26, .alignment = TextAnchor::MiddleCenter};
    for (const auto& [text, width, together] :
         {std::tuple{std::string_view("Pieces that fall into these rings come out on the other side of the board, and "
                                      "fall on from there."),
                     293.0f, std::u32string_view(U"rings come out")},
          {"Cuando se apague la última luz, dejará dianas en el tablero: ¡combina a su lado para recogerlas!", 463.0f,
           U"última luz,"},
          {"Toca los dos huevos bajo la flecha para criar, y elige a Ascua y a Onda.", 350.0f, U"huevos bajo"},
          {"Ice holds its piece in place. Match pieces beside the ice to break it.", 293.0f, U"its piece in place."}}) {
        const TextLayout layout(text, centred, {0, 0, width, 400});
        const int first = static_cast<int>(Letters(text).find(together));
        const int last = first + static_cast<int>(together.size()) - 1;
        EXPECT_EQ(layout.Caret(first).y, layout.Caret(last).y) << text << " in " << width;
    }
}

// How badly lines read, as a bubble weighs the shapes it may take: each line ending on a small word within a paragraph,
// and each paragraph of several lines whose last holds a word alone, count one; lines that read well count nothing.
TEST_F(TextTest, ALayoutCountsTheLinesThatEndOnASmallWordAndTheLastWordsAlone) {
    const TextStyle left{};
    const TextStyle centred{.alignment = TextAnchor::MiddleCenter};
    const auto width = [&](std::string_view text) { return TextLayout::Measure(text, left).x + 1; };
    for (const auto& [text, style, across, flaws] :
         {std::tuple{std::string_view("Build the rope bridge"), left, TextLayout::kUnlimited, 0},
          {"Pick every apple now", centred, width("Pick every"), 0},
          {"Build the rope bridge", left, width("Build the rope"), 1},
          {"Build the rope bridge", centred, width("Build the rope"), 1},
          {"Build the rope bridge\nBuild the rope bridge", left, width("Build the rope"), 2},
          {"Build\nthe rope bridge", left, TextLayout::kUnlimited, 0}}) {
        const TextLayout layout(text, style, {0, 0, across, 400});
        EXPECT_EQ(layout.Flaws(), flaws) << text << " in " << across << ", " << layout.LineCount() << " lines";
    }
}

// "colour" at a line's end and "bomb" at the next line's start read as two things: words that a no-break space joins
// into one name go on together where the line has room, part where nothing else on the line can end it rather than
// break a word ("puente / de cuerda" then, not "puente de / cuerda"), and shrink in a fitted text rather than part.
// The space shows as any other.
TEST_F(TextTest, WordsJoinedByANoBreakSpaceStayTogetherWhereTheyFit) {
    EXPECT_EQ(
        ExpectTheNextLine({"Start with a colour\u00A0bomb on the board.", "Start with a colour", "a colour\u00A0bomb"}),
        3);
    EXPECT_EQ(ExpectTheNextLine({"This colour\u00A0bomb has a colour of its own", "This colour bomb h",
                                 "colour\u00A0bomb", TextAnchor::MiddleCenter}),
              3);
    EXPECT_EQ(ExpectTheNextLine({"colour\u00A0bomb", "colour", "bomb"}), 2)
        << "parts where nothing else can end its line";
    EXPECT_EQ(ExpectTheNextLine({"un puente\u00A0de\u00A0cuerda", "puente de", "de\u00A0cuerda"}), 2)
        << "and not after a word that leads into the next";
    // A name wider than its box parts wherever it stands, so its line goes on into it.
    for (const TextAnchor alignment : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter}) {
        EXPECT_EQ(ExpectTheNextLine({"¡Una bomba\u00A0de\u00A0color!", "¡Una bomba d", "de\u00A0color!", alignment}),
                  2);
        EXPECT_EQ(
            ExpectTheNextLine({"Usa el avión\u00A0de\u00A0papel ya", "Usa el avión d", "de\u00A0papel ya", alignment}),
            2);
    }
    EXPECT_EQ(ExpectTheNextLine({"¡Una bomba\u00A0de\u00A0color!", "bomba de color!", "bomba\u00A0de\u00A0color!"}), 2)
        << "a name that fits a line of its own takes one";
    const TextStyle style{.alignment = TextAnchor::UpperLeft};
    EXPECT_EQ(TextLayout::Measure("a colour\u00A0bomb", style), TextLayout::Measure("a colour bomb", style));
    const float whole = TextLayout::Measure("colour bomb", style).x;
    const TextStyle fitted{.fontSize = 40, .fit = true, .minFontSize = 10};
    EXPECT_EQ(TextLayout("colour\u00A0bomb", fitted, {0, 0, whole * 0.8f, 200}).LineCount(), 1);
    EXPECT_EQ(TextLayout("colour bomb", fitted, {0, 0, whole * 0.8f, 200}).LineCount(), 2);
}

// Each paragraph of a centred text reads as a text of its own, whatever follows it: its lines are balanced against
// each other and its last word does not stand alone under a full line, as the store's description above its price.
TEST_F(TextTest, EachParagraphOfACentredTextBreaksAsATextOfItsOwn) {
    const TextStyle centred{.alignment = TextAnchor::MiddleCenter};
    // Where each line starts, counted from the paragraph's first character.
    const auto lineStarts = [](const TextLayout& layout, int first, int end) {
        std::vector<int> starts;
        for (int index = first; index < end; ++index) {
            if (index == first || layout.Caret(index).y != layout.Caret(index - 1).y) {
                starts.push_back(index - first);
            }
        }
        return starts;
    };
    const std::string_view hatchery = "Toca la incubadora bajo la flecha para ver tu huevo. Cuando esté listo, tu "
                                      "nuevo dragón saldrá del cascarón allí.";
    struct Case {
        std::vector<std::string_view> paragraphs;
        float width;
    };
    for (const auto& [paragraphs, width] :
         {Case{{"200 monedas y vidas ilimitadas durante un tiempo", "", "0,99 US$", "",
                "Compra de prueba: no se cobra nada."},
               480},
          Case{{"800 coins, boosters and unlimited lives for a while", "2,99 US$"}, 480},
          Case{{hatchery, "Toca para continuar"}, 375}, Case{{"Tu dragón está listo.", hatchery}, 395}}) {
        std::string text;
        for (const std::string_view paragraph : paragraphs) {
            text += (text.empty() ? "" : "\n") + std::string(paragraph);
        }
        const TextLayout layout(text, centred, {0, 0, width, 1000});
        int first = 0;
        int lines = 0;
        for (const std::string_view paragraph : paragraphs) {
            const TextLayout alone(paragraph, centred, {0, 0, width, 1000});
            const int end = first + alone.CharacterCount();
            EXPECT_EQ(lineStarts(layout, first, end), lineStarts(alone, 0, alone.CharacterCount()))
                << paragraph << " in " << text;
            lines += alone.LineCount();
            first = end + 1;
        }
        EXPECT_EQ(layout.LineCount(), lines) << text;
    }
}

// A name too long for one line, as an island's over its lock, takes a box a little wider where that parts it better,
// "Alturas / de la Tormenta" rather than "Alturas de / la Tormenta", and keeps its box where no wider one within reach
// does.
TEST_F(TextTest, ANameTakesTheNarrowestWidthThatPartsItAsWellAsTheWidestDoes) {
    const TextStyle style;
    const auto width = [&](std::string_view text) { return TextLayout::Measure(text, style).x; };
    struct Case {
        std::string_view text;
        float width;
        float widest;
        float expected;
        int lines;
    };
    for (const auto& [text, box, widest, expected, lines] :
         {Case{"Alturas de la Tormenta", width("Alturas de"), width("Alturas de la Tormenta") - 1,
               width("de la Tormenta"), 2},
          Case{"Alturas de la Tormenta", width("Tormenta"), width("Tormenta") + 1, width("Tormenta"), 3},
          Case{"Storm Heights", width("Heights"), width("Storm Heights") - 1, width("Heights"), 2}}) {
        const float found = TextLayout::WellBrokenWidth(text, style, box, widest);
        EXPECT_GE(found, expected - 0.1f) << text;
        EXPECT_LE(found, expected + 0.5f) << text;
        EXPECT_EQ(TextLayout(text, style, {0, 0, found, 100}).LineCount(), lines) << text;
    }
}

// "1m" at a line's end and "54s" at the next line's start read as two times: a duration stands whole on one line, a
// fitted one shrinks rather than part, and only one that cannot stand whole parts between its units.
TEST_F(TextTest, ADurationStandsWholeOnOneLine) {
    const TextStyle style{.alignment = TextAnchor::UpperLeft};
    const auto lineOf = [](const TextLayout& layout, std::string_view text, std::string_view part) {
        return layout.Caret(static_cast<int>(std::u32string_view(Letters(text)).find(Letters(part)))).y;
    };
    struct Case {
        std::string_view text;
        std::string_view fits;
        std::string_view lastLine;
    };
    for (const auto& [text, fits, lastLine] :
         {Case{"Next life in 1m 54s", "Next life in 1m", "1m 54s"}, Case{"Vuelve en 1h 5m.", "Vuelve en 1h", "1h 5m."},
          Case{"Ends (1d 0h)", "Ends (1d", "(1d 0h)"}, Case{"Siguiente vida: 12m 0s", "Siguiente vida: 12m", "12m 0s"},
          Case{"1m 54s", "1m 5", "54s"}}) {
        const TextLayout layout(text, style, {0, 0, TextLayout::Measure(fits, style).x, 100});
        const float last = layout.Caret(layout.CharacterCount()).y;
        EXPECT_EQ(layout.LineCount(), 2) << text;
        EXPECT_EQ(lineOf(layout, text, lastLine), last) << text;
        EXPECT_NE(layout.Caret(0).y, last) << text;
    }
    const float whole = TextLayout::Measure("1m 54s", style).x;
    const TextLayout fitted("1m 54s", {.fontSize = 40, .fit = true, .minFontSize = 10}, {0, 0, whole * 0.8f, 200});
    EXPECT_EQ(fitted.LineCount(), 1) << "a fitted duration shrinks rather than part";
    const TextLayout words("mm 54", {.fontSize = 40, .fit = true, .minFontSize = 10}, {0, 0, whole * 0.8f, 200});
    EXPECT_EQ(words.LineCount(), 2) << "other words part where they do not fit";
}

TEST_F(TextTest, CentredLinesShareTheirWordsEvenlyAndOthersFillEachLine) {
    const std::string text = "one two three four five";
    const float width = TextLayout::Measure("one two three four", {}).x;
    const int four = static_cast<int>(text.find("four"));
    for (const auto& [alignment, fourStartsALine] : {std::pair{TextAnchor::MiddleCenter, true},
                                                     {TextAnchor::UpperCenter, true},
                                                     {TextAnchor::MiddleLeft, false}}) {
        const TextLayout layout(text, {.alignment = alignment}, {0, 0, width, 200});
        EXPECT_EQ(layout.LineCount(), 2);
        EXPECT_EQ(layout.Caret(four).y != layout.Caret(0).y, fourStartsALine) << static_cast<int>(alignment);
    }
    const TextLayout balanced(text, {}, {0, 0, width, 200});
    EXPECT_LT(balanced.Size().x, width * 0.8f);
    EXPECT_EQ(TextLayout("one two three\nfour", {}, {0, 0, width, 200}).Size().x,
              TextLayout::Measure("one two three", {}).x);
}

TEST_F(TextTest, AFittedTextShrinksToItsBoxButNotBelowItsMinimum) {
    const TextStyle style{.fontSize = 60, .fit = true, .minFontSize = 12};
    const TextLayout fitted("Congratulations dragon", style, {0, 0, 200, 80});
    EXPECT_EQ(fitted.LineCount(), 2);
    EXPECT_NEAR(fitted.Size().x, 198, 2.1f);
    EXPECT_FLOAT_EQ(TextLayout("Hi", style, {0, 0, 200, 80}).FontSize(), 60);
    EXPECT_FLOAT_EQ(TextLayout("Congratulations", style, {0, 0, 20, 10}).FontSize(), 12);
}

// The largest letters that fit a box fill its lines to the brim, wherever they then end: "guardar tu progreso: su /
// almacenamiento … Mientras no pueda, lo / que el servidor". Letters up to a tenth smaller end them well, where they
// can, and a text that ends its lines well at the largest letters keeps them.
TEST_F(TextTest, AFittedTextTakesLettersALittleSmallerWhereItsLinesThenEndBetter) {
    const std::string_view toast = "Este dispositivo no puede guardar tu progreso: su almacenamiento está lleno o "
                                   "bloqueado. Mientras no pueda, lo que el servidor no haya guardado se perderá al "
                                   "cerrar el juego.";
    const Rect box{0, 0, 592, 74};
    const TextStyle style{.fontSize = 26, .bold = true, .fit = true};
    TextStyle atTheLargest = style;
    atTheLargest.minFontSize = 17.5f;
    const TextLayout brimming(toast, atTheLargest, box);
    ASSERT_GT(brimming.Flaws(), 0);
    const TextLayout fitted(toast, style, box);
    EXPECT_EQ(fitted.Flaws(), 0);
    EXPECT_EQ(fitted.LineCount(), brimming.LineCount());
    EXPECT_LT(fitted.FontSize(), brimming.FontSize());
    EXPECT_GE(fitted.FontSize(), 0.9f * brimming.FontSize());
    const std::string_view english = "This device cannot keep your progress: its storage is full or locked. Until it "
                                     "can, what the server has not kept is lost when the game closes.";
    atTheLargest.minFontSize = 20.4f;
    EXPECT_EQ(TextLayout(english, style, box).Flaws(), 0);
    EXPECT_NEAR(TextLayout(english, style, box).FontSize(), TextLayout(english, atTheLargest, box).FontSize(), 0.1f);
}

TEST_F(TextTest, AnEllipsisKeepsALongTextInsideItsBox) {
    const TextStyle style{.fontSize = 20, .overflow = TextOverflow::Ellipsis};
    const TextLayout layout("one two three four five six seven eight nine ten", style, {0, 0, 100, 50});
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_LE(layout.Size().x, 100);
}

// The default font's 4 has wide sides, so a code such as 44811 looked spaced after its 4s. With tabular digits each
// digit takes a zero's room and stands in its middle; kerning between digits is dropped, and the rest of a text keeps
// its own widths.
TEST_F(TextTest, TabularDigitsStandEvenlyAndLeaveTheRestOfTheTextAsItWas) {
    const auto steps = [](const TextLayout& layout) {
        std::vector<float> widths;
        for (int index = 0; index < layout.CharacterCount(); ++index) {
            widths.push_back(layout.Caret(index + 1).x - layout.Caret(index).x);
        }
        return widths;
    };
    const TextStyle proportional{.alignment = TextAnchor::UpperLeft};
    TextStyle tabular = proportional;
    tabular.tabularDigits = true;
    const std::vector<float> before = steps(TextLayout("44811", proportional, {0, 0, 1000, 100}));
    const float zero = TextLayout::Measure("0", proportional).x;
    ASSERT_GT(before[0] - zero, 1) << "the font's 4 is no wider than its 0, so the case shows nothing";
    const std::vector<float> after = steps(TextLayout("44811", tabular, {0, 0, 1000, 100}));
    for (const float width : after) {
        EXPECT_NEAR(width, zero, 0.01f);
    }
    EXPECT_EQ(TextLayout::Measure("Code: AVW", tabular), TextLayout::Measure("Code: AVW", proportional));
    // A narrow digit's glyph stands in the middle of its room.
    const auto middle = [](const TextLayout& layout) {
        float left = 1e9f;
        float right = -1e9f;
        for (const Surface& surface : layout.BuildSurfaces()) {
            for (const Vertex& vertex : surface.geometry.vertices) {
                left = std::min(left, vertex.position.x);
                right = std::max(right, vertex.position.x);
            }
        }
        return (left + right) / 2;
    };
    const TextLayout one("1", proportional, {0, 0, 1000, 100});
    const TextLayout tabularOne("1", tabular, {0, 0, 1000, 100});
    EXPECT_NEAR(middle(tabularOne) - middle(one), (zero - before[3]) / 2, 0.01f);
}

// A positioning table with two kerning lookups, glyph by glyph and class by class (the second behind an extension),
// and a lookup that only a mark feature lists. Glyph 10 is covered by both kerning lookups; 20 by the first alone.
std::vector<std::uint8_t> KerningTable() {
    const std::vector<std::vector<unsigned>> rows = {
        // version, script list, feature list, lookup list
        {1, 0, 10, 12, 40},
        // no scripts
        {0},
        // two features
        {2, 'k' << 8 | 'e', 'r' << 8 | 'n', 14, 'm' << 8 | 'a', 'r' << 8 | 'k', 22},
        // kerning: lookups 1 and 0
        {0, 2, 1, 0},
        // marks: lookup 2
        {0, 1, 2},
        // three lookups
        {3, 16, 68, 8},
        // lookup 2: the first lookup's pairs again
        {2, 0, 1, 16},
        // lookup 0
        {2, 0, 1, 8},
        // pairs of glyphs, each with a placement and an advance
        {1, 14, 0x5, 0, 2, 22, 36},
        // covering 10 and 20
        {1, 2, 10, 20},
        // 10 before 11: -50, before 30: -20
        {2, 11, 99, 0xFFCE, 30, 99, 0xFFEC},
        // 20 before 11: +15
        {1, 11, 99, 15},
        // lookup 1, by extension
        {9, 0, 1, 8, 1, 2, 0, 8},
        // pairs of classes, each pair with two advances
        {2, 52, 0x4, 0x4, 62, 74, 3, 3},
        // class 0 before any class: nothing
        {0, 0, 0, 0, 0, 0},
        // class 1 before classes 1 and 2: -7, -9
        {0, 0, 0xFFF9, 5, 0xFFF7, 5},
        // class 2 before classes 1 and 2: -1, -33
        {0, 0, 0xFFFF, 0, 0xFFDF, 0},
        // covering 10 to 12
        {2, 1, 10, 12, 0},
        // first classes: 10 and 11 in 1, 12 in 2
        {1, 10, 3, 1, 1, 2},
        // second classes: 11 in 1, 40 and 41 in 2
        {2, 2, 11, 11, 1, 40, 41, 2},
    };
    std::vector<std::uint8_t> table;
    for (const std::vector<unsigned>& row : rows) {
        for (const unsigned word : row) {
            table.push_back(static_cast<std::uint8_t>(word >> 8));
            table.push_back(static_cast<std::uint8_t>(word));
        }
    }
    return table;
}

TEST(PairKerningTest, EveryKerningLookupAddsWhatItsFirstCoveringSubtableGivesThePair) {
    const std::optional<PairKerning> kerning = PairKerning::Read(KerningTable());
    ASSERT_TRUE(kerning);
    const std::tuple<unsigned, unsigned, int> cases[] = {
        {10, 11, -57}, {10, 30, -20}, {20, 11, 15}, {11, 41, -9}, {12, 40, -33},
        {12, 11, -1},  {10, 40, -9},  {11, 30, 0},  {99, 11, 0},  {10, 99, 0},
    };
    for (const auto& [left, right, expected] : cases) {
        EXPECT_EQ(kerning->Between(left, right), expected) << left << " before " << right;
    }
}

TEST(PairKerningTest, ATableWithoutKerningGivesNoneAndADamagedOneReadsAsFarAsItIsWhole) {
    std::vector<std::uint8_t> marksOnly = KerningTable();
    marksOnly[14] = 'm';
    EXPECT_FALSE(PairKerning::Read(marksOnly));
    EXPECT_FALSE(PairKerning::Read({}));
    const std::vector<std::uint8_t> whole = KerningTable();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::optional<PairKerning> cut =
            PairKerning::Read(std::vector<std::uint8_t>(whole.begin(), whole.begin() + length));
        for (const unsigned left : {10u, 11u, 12u, 20u}) {
            for (const unsigned right : {11u, 30u, 40u, 41u}) {
                EXPECT_LE(std::abs(cut ? cut->Between(left, right) : 0), 57) << length;
            }
        }
    }
}

// The default font positions its pairs by table only; the title font has the older kerning table.
TEST_F(TextTest, PairsStandAsTheirFontKernsThemInEveryFont) {
    const Ref<Font> round = Resources::Load<Font>("Fonts/Round");
    const Ref<Font> title = Resources::Load<Font>("Fonts/Title");
    EXPECT_LT(Font::Default()->Kerning('T', 'o'), -0.05f);
    EXPECT_LT(Font::Default()->Kerning('A', 'V'), -0.05f);
    EXPECT_LT(round->Kerning('7', '4'), -0.05f) << "digits kern as the font has them";
    EXPECT_LT(title->Kerning('L', 'T'), -0.05f);
    const TextStyle style{.fontSize = 40, .alignment = TextAnchor::UpperLeft};
    const float apart = TextLayout::Measure("T", style).x + TextLayout::Measure("o", style).x;
    EXPECT_NEAR(TextLayout::Measure("To", style).x, apart + Font::Default()->Kerning('T', 'o') * 40, 0.01f);
    TextStyle rounded = style;
    rounded.font = round;
    EXPECT_NEAR(TextLayout::Measure("74", rounded).x,
                TextLayout::Measure("7", rounded).x + TextLayout::Measure("4", rounded).x +
                    round->Kerning('7', '4') * 40,
                0.01f);
}

TEST_F(TextTest, EveryCaretIsFoundAgainFromItsPlace) {
    const TextLayout layout("wrapped <b>words</b>\n\nend", {.alignment = TextAnchor::LowerRight}, {10, 10, 150, 300});
    for (int index = 0; index <= layout.CharacterCount(); ++index) {
        EXPECT_EQ(layout.IndexAt(layout.Caret(index).Center()), index);
    }
    EXPECT_NEAR(layout.Caret(layout.CharacterCount()).x, 160, 0.01f);
    EXPECT_NEAR(layout.Caret(layout.CharacterCount()).y, 10, 0.01f);
}

TEST_F(TextTest, AnEnlargedLetterKeepsASharpEdgeInsideItsOutline) {
    AddCamera();
    Spawn("{ scale: 15, WorldLabel: { text: I, style: { fontSize: 10, outlineWidth: 1, outlineColor: red } } }");
    const Picture frame = Capture();
    std::map<bool, int> pixels;
    for (int x = 0; x < frame.Width(); ++x) {
        const Pixel pixel = frame.At(x, 50);
        ++pixels[pixel == Black || pixel == Red || pixel == White];
    }
    EXPECT_LE(pixels[false], 4) << "one blended pixel at each of the four edges";
    EXPECT_TRUE(Shows(frame, 100, 50, White));
    EXPECT_TRUE(Shows(frame, 82, 50, Red));
    EXPECT_EQ(Graphics::Statistics().drawCalls, 1);
}

// The device alone holds the glyphs' page. A new device is given the glyphs drawn before it, made again, and those
// first drawn after it join them: a text shows on it pixel for pixel as on the device before.
TEST_F(TextTest, TextsShowOnANewDeviceAsOnTheDeviceBefore) {
    AddCamera();
    Spawn("{ position: [-0.4, 0.2, 0], scale: 3, WorldLabel: { text: Zarn, style: { fontSize: 10 } } }");
    const Picture first = Capture();
    OffscreenContext::Release();
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), first.Pixels())) << "the glyphs drawn before the new device";

    Spawn("{ position: [0, -0.3, 0], scale: 3, WorldLabel: { text: \"qú¿\", style: { fontSize: 10 } } }");
    const Picture both = Capture();
    EXPECT_FALSE(std::ranges::equal(both.Pixels(), first.Pixels()));
    OffscreenContext::Release();
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), both.Pixels())) << "with those first drawn after it";
}

TEST_F(TextTest, AnOverlayLabelShowsItsInlinePictureForOneFrame) {
    BuildAtlas("Sheet", {{"2", Square(32, "#0f0")}});
    DrawOverlayLabel({0, 0, 200, 100}, "<sprite=2>", {.color = Color::Red, .spriteSheet = "Sheet"});
    EXPECT_TRUE(Shows(Capture(), 100, 50, Green));
    RunFrames(1);
    EXPECT_TRUE(Shows(Capture(), 100, 50, Black));
}

TEST_F(TextTest, ADamagedFontOrAMissingPictureIsLoggedAndStillShowsSomething) {
    WriteAsset("fonts/broken.ttf", "not a font");
    ExpectLoggedError("broken.ttf");
    ExpectLoggedError("Test/7");
    const Ref<Font> font = Resources::Parse("{ type: Font, file: fonts/broken.ttf }").As<Font>();
    const std::vector<Surface> surfaces =
        TextLayout("ab<sprite=7>", {.font = font, .spriteSheet = "Test"}, {0, 0, 200, 50}).BuildSurfaces();
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[0].geometry.vertices.size(), 8u);
}

} // namespace
