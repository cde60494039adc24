#include "../journey.h"
#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/core/reflection/type.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/character.h"
#include "game/match3/dialogue/dialogue_helper.h"
#include "game/match3/mentor/board_actions.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/slot_highlight.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

/// Every level whose mentor gives a lesson beside the board.
constexpr int kLessonLevels[] = {1,  11, 15, 17, 21, 41, 42, 43, 44, 45, 46, 48,
                                 50, 52, 54, 56, 58, 60, 61, 62, 63, 64, 65};

/// How far from the mentor, in its own lengths, the spike's tip may stand.
constexpr float kFarthestSpike = 2.5f;

/// Whether the lesson's lines stand clear of the board's cells there. Beside the cookies' board, eight rows and its
/// chutes, the column above the mentor at 4:3 holds the line in six or seven lines, and at 16:9 the column across the
/// board from his corner holds it in six, where five lines stood over the board's first columns; on an upright phone,
/// where the framed bottom row spans the board and the hand hangs below it, he stands on the board's top with his
/// bubble beside him, where it stood over the board's lower rows pointing at him across the framed row.
/// Beside level 48's board, nine cells wide, at 4:3 the narrower frame above the mentor keeps less room beside its
/// lines than the authored one, and holds the line clear of the board, where five lines stood over its first column.
bool StandsClearOfTheBoard(int level, Vector2 shape) {
    return (level == 15 &&
            (shape == Vector2{1024, 768} || shape == Vector2{1280, 720} || shape == Vector2{720, 1280})) ||
           (level == 48 && shape == Vector2{1024, 768});
}

/// Whether the lesson's lines read in five lines at most there, though clear of the board seven would pass: beside
/// level 65's board, nine cells wide, at 4:3 the narrower frame's lines keep nearer its sides, where they took six.
bool ReadsInFiveLines(int level, Vector2 shape) {
    return level == 65 && shape == Vector2{1024, 768};
}

/// How many lines the bubble's text runs to in its frame.
int LinesOf(const Ref<Label>& label) {
    return label->Layout().LineCount();
}

/// What a lesson's line points the player at on the board: the cells that it frames and those on the hand's path, and
/// the hand's picture.
std::vector<std::pair<std::string, Rect>> WhatTheLessonPointsAt() {
    std::vector<std::pair<std::string, Rect>> pointed;
    const auto cells = [&](const std::vector<int2>& coords, const std::string& what) {
        for (const int2 coord : coords) {
            if (const Ref<Slot> cell = Slot::all.GetOr(coord)) {
                pointed.emplace_back(what + " (" + std::to_string(coord.x) + ", " + std::to_string(coord.y) + ")",
                                     Testing::CellOnScreen(cell));
            }
        }
    };
    if (const Ref<SlotHighlight> highlight = ActionHighlightSlots::highlight; highlight && highlight->IsShown()) {
        cells(highlight->Framed(), "the framed cell");
        // The other cells holding what a framed cell holds, where that is no ordinary coloured piece: the cookies
        // above the framed row of cookies.
        const auto kindOf = [](const Ref<Slot>& cell) -> const Type* {
            const Ref<ISlotContent> content = cell ? cell->GetCurrentContent() : nullptr;
            return content && !Cast<IDefaultSlotContent>(content.Get()) ? &content->GetType() : nullptr;
        };
        std::vector<const Type*> kinds;
        for (const int2 coord : highlight->Framed()) {
            if (const Type* kind = kindOf(Slot::all.GetOr(coord))) {
                kinds.push_back(kind);
            }
        }
        std::vector<int2> alike;
        for (const auto& [coord, cell] : Slot::all) {
            if (std::ranges::find(kinds, kindOf(cell)) != kinds.end() &&
                std::ranges::find(highlight->Framed(), coord) == highlight->Framed().end()) {
                alike.push_back(coord);
            }
        }
        cells(alike, "the piece that the lesson shows");
    }
    if (const Ref<VelderEntity> hand = Only("Hand")) {
        if (const Ref<DialogueHelper> helper = hand->GetComponent<DialogueHelper>()) {
            cells(*helper->slots, "the hand's cell");
        }
        Testing::Extent extent;
        extent.AddDrawn(hand);
        pointed.emplace_back("the hand", extent.Area());
    }
    return pointed;
}

/// The widgets around the board that the player reads while the mentor speaks.
std::vector<std::pair<std::string, Rect>> TheHud() {
    std::vector<std::pair<std::string, Rect>> hud;
    for (const char* widget : {"UIAssistant/Top/Bar/Moves", "UIAssistant/Top/Bar/Goals",
                               "UIAssistant/Top/Bar/DragonBooster", "UIAssistant/Top/BoosterSide/BoosterPanel"}) {
        if (const Ref<VelderEntity> found = Only(widget)) {
            hud.emplace_back(widget, OnScreen(found));
        }
    }
    return hud;
}

// Every lesson beside the board, on every shape of screen and in both languages: each line stands whole on the screen
// in five lines at most (seven clear of the board, where five would stand over it), over nothing that the lesson points
// at (the cells it frames, the hand and its cells), nor the moves, the goals, the dragon's charge, the boosters or the
// mentor himself, its spike near enough to him to be seen pointing at him. Where no place beside the board holds it
// so, it stands over a part of the board that the lesson does not point at.
class LessonBubbleJourney : public InProcessJourney,
                            public ::testing::WithParamInterface<std::tuple<int, std::string, Vector2>> {
protected:
    GameDriver& StartTheLesson(int level, const std::string& language, Vector2 shape) {
        const Testing::fs::path player = GameDirectory().parent_path() / "before_the_lesson.json";
        std::ofstream(player) << Testing::PlayerBeforeLevel(level);
        GameDriver& game = Start("narrative", level == 1 ? std::string() : player.string());
        Services::Resolve<Tessaro::Locale::ILocalizationManager>()->SetCurrentLanguage(language);
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Tap("Accept");
        if (level == 1) {
            const auto shown = [](std::string_view path) { return !ScreenReader::FindAll(path).empty(); };
            while (!shown("DummyPointer/BattleButton")) {
                EXPECT_TRUE(game.RunUntil(
                    [&] { return shown("Mentor/Bubble/TapToContinue") || shown("DummyPointer/BattleButton"); }, 10));
                if (shown("Mentor/Bubble/TapToContinue")) {
                    game.Tap("TapArea");
                    game.Run(0.5f);
                }
            }
        } else {
            game.Wait("BattleButton");
            game.Run(3);
        }
        game.Tap("BattleButton");
        game.Wait("LevelStartPopup/Play");
        game.Tap("LevelStartPopup/Play");
        return game;
    }
};

/// Where a cell stands on the screen, from the top left, as a drag takes it.
Vector2 DragPointOf(int2 coord) {
    const Rect cell = Testing::CellOnScreen(Slot::all.GetOr(coord));
    return {cell.Center().x, Screen::Size().y - cell.Center().y};
}

/// The line that stands reads whole in five lines at most, or seven clear of the board, on the screen, over nothing
/// the lesson points at, nor the HUD nor the mentor, with its spike near him. With shots taken, each line's measures
/// are added to "lines.txt" beside them.
void ExpectTheLineReadsWhole(int level, Vector2 shape, const std::string& which) {
    const Ref<VelderEntity> frame = Only("SpeechBubble/Frame");
    const Ref<VelderEntity> text = Only("SpeechBubble/Frame/Text");
    ASSERT_TRUE(frame && text) << which;
    const Rect bubble = OnScreen(frame);
    const Ref<Label> label = text->GetComponent<Label>();
    const int lines = LinesOf(label);
    EXPECT_EQ(label->Layout().FontSize(), label->Style().fontSize) << which << ": the line is shrunk to fit";
    const Rect board = Testing::CellsOnScreen();
    const Rect over = board.Overlaps(bubble) ? board.Intersection(bubble) : Rect{};
    const Ref<VelderEntity> mentor = Only("Dialogue/Canvas/Orin");
    const Ref<VelderEntity> spike = Only("SpeechBubble/Frame/Spike");
    ASSERT_TRUE(mentor && spike) << which;
    // His picture leaves the top of his rectangle empty, where the spike's tip may rest.
    Rect figure = OnScreen(mentor);
    figure.height *= 0.97f;
    const auto [tip, base] = Testing::SpikeOnScreen(spike);
    const Vector2 nearest = Vector2::Min(Vector2::Max(tip, figure.Min()), figure.Max());
    const float gap = (nearest - tip).Magnitude() / (tip - base).Magnitude();
    if (const char* shots = std::getenv("ZARN_SHOTS")) {
        std::FILE* out = std::fopen((std::string(shots) + "/lines.txt").c_str(), "a");
        ASSERT_TRUE(out) << shots;
        const Rect whole = mentor->GetComponent<Character>()->FigureOnScreen();
        const Rect himOver = board.Overlaps(whole) ? board.Intersection(whole) : Rect{};
        std::fprintf(out,
                     "%s: %d lines, %d flaws, the bubble %s, %d square pixels of it over the cells, the spike %.2f of "
                     "its length from him, the mentor %s, %d square pixels of him over the cells\n",
                     which.c_str(), lines, label->Layout().Flaws(), Describe(bubble).c_str(),
                     static_cast<int>(over.width * over.height), gap, Describe(whole).c_str(),
                     static_cast<int>(himOver.width * himOver.height));
        std::fclose(out);
    }
    EXPECT_LE(lines, over.width * over.height < 1 ? 7 : 5) << which << ": \"" << label->Text() << "\"";
    if (StandsClearOfTheBoard(level, shape)) {
        EXPECT_LT(over.width * over.height, 1) << which << ": the bubble " << Describe(bubble) << " covers the board";
    }
    if (ReadsInFiveLines(level, shape)) {
        EXPECT_LE(lines, 5) << which << ": \"" << label->Text() << "\"";
    }
    EXPECT_LE(gap, kFarthestSpike) << which << ": the spike's tip stands " << gap << " of its length from the mentor";
    const Rect screen = Rect::MinMax({-0.5f, -0.5f}, Screen::Size() + Vector2{0.5f, 0.5f});
    EXPECT_TRUE(screen.Holds(bubble)) << which << ": the bubble " << Describe(bubble) << " leaves the screen";
    std::vector<std::pair<std::string, Rect>> clear = WhatTheLessonPointsAt();
    for (const auto& widget : TheHud()) {
        clear.push_back(widget);
    }
    clear.emplace_back("the mentor", figure);
    // Above the screen's bottom edge he stands on the board's top, drawn whole: the rest of him below his bust stands
    // there too, clear of the board and of his bubble.
    const Ref<Character> orin = mentor->GetComponent<Character>();
    ASSERT_TRUE(orin) << which;
    if (OnScreen(mentor).y > 1) {
        EXPECT_TRUE(orin->StandsAboveTheBoard())
            << which << ": the mentor " << Describe(OnScreen(mentor)) << " stands in mid-air";
        const Rect whole = orin->FigureOnScreen();
        EXPECT_GT(whole.height, OnScreen(mentor).height + 1) << which << ": the mentor stands cut below his bust";
        EXPECT_GE(whole.y, board.YMax()) << which << ": the mentor " << Describe(whole) << " stands over the board";
        clear.emplace_back("the rest of the mentor", Rect{whole.x, whole.y, whole.width, OnScreen(mentor).y - whole.y});
    }
    // Nor does he stand against the hand, which hangs below the board's bottom row.
    for (const auto& [what, area] : WhatTheLessonPointsAt()) {
        const Rect mentorsOwn = OnScreen(mentor);
        const Rect both = mentorsOwn.Overlaps(area) ? mentorsOwn.Intersection(area) : Rect{};
        EXPECT_LT(both.width * both.height, 1)
            << which << ": the mentor " << Describe(mentorsOwn) << " stands against " << what << " " << Describe(area);
    }
    // A bubble that stands against the mentor, its edge on his, covers nothing of him.
    for (const auto& [what, area] : clear) {
        const Rect both = bubble.Overlaps(area) ? bubble.Intersection(area) : Rect{};
        EXPECT_LT(both.width * both.height, 1)
            << which << ": the bubble " << Describe(bubble) << " covers " << what << " " << Describe(area);
    }
}

TEST_P(LessonBubbleJourney, EachLineReadsWholeInFiveLinesOverNothingTheLessonPointsAt) {
    const auto& [level, language, shape] = GetParam();
    GameDriver& game = StartTheLesson(level, language, shape);
    const std::string name = "level " + std::to_string(level) + " at " + ShapeName(shape) + " in " + language;
    game.Wait("SpeechBubble/Tap");
    int line = 0;
    while (true) {
        ASSERT_TRUE(game.RunUntil([] { return Shows("SpeechBubble/Tap") || !Shows("Dialogue"); }, 20)) << name;
        if (!Shows("Dialogue")) {
            break;
        }
        game.Run(1.5f);
        ++line;
        const std::string which = name + ", line " + std::to_string(line);
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/lesson_" + std::to_string(level) + "_" + language + "_" +
                       ShapeName(shape) + "_" + std::to_string(line) + ".png");
        }
        ExpectTheLineReadsWhole(level, shape, which);
        if (HasFatalFailure()) {
            return;
        }
        std::vector<int2> path;
        if (const Ref<VelderEntity> hand = Only("Hand")) {
            path = *hand->GetComponent<DialogueHelper>()->slots;
        }
        game.Tap("SpeechBubble/Tap");
        // A line that shows a swap waits for it.
        if (path.size() >= 2 && !game.RunUntil([] { return Shows("SpeechBubble/Tap") || !Shows("Dialogue"); }, 2)) {
            game.Drag(DragPointOf(path[0]), DragPointOf(path[1]));
        }
    }
    EXPECT_GT(line, 0) << name;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The window turns while a line stands: the bubble is placed again for each new shape as a fresh start places it, and
// reads as whole, where a bubble turned from 4:3 to square over level 21's board kept six lines that a fresh start
// shows in three.
class TurnedLessonBubbleJourney : public LessonBubbleJourney {};

TEST_P(TurnedLessonBubbleJourney, EachLineReadsWholeAfterEachTurnOfTheWindow) {
    const auto& [level, language, first] = GetParam();
    GameDriver& game = StartTheLesson(level, language, first);
    const std::string name = "level " + std::to_string(level) + " in " + language;
    game.Wait("SpeechBubble/Tap");
    game.Run(1.5f);
    for (const Vector2 shape : Testing::kPlayersShapes) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(3);
        ASSERT_TRUE(Shows("SpeechBubble/Tap")) << name << ": the first line ended on the way";
        const std::string which = name + ", turned from " + ShapeName(first) + " to " + ShapeName(shape);
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/turned_" + std::to_string(level) + "_" + language + "_" +
                       ShapeName(first) + "_" + ShapeName(shape) + ".png");
        }
        ExpectTheLineReadsWhole(level, shape, which);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

/// Where the board, the HUD, the mentor and his bubble stand on the screen, by name.
std::vector<std::pair<std::string, Rect>> TheLevelAsItStands() {
    std::vector<std::pair<std::string, Rect>> parts{{"the cells", Testing::CellsOnScreen()}};
    for (const auto& widget : TheHud()) {
        parts.push_back(widget);
    }
    for (const char* part : {"Dialogue/Canvas/Orin", "SpeechBubble/Frame", "SpeechBubble/Frame/Spike"}) {
        const Ref<VelderEntity> found = Only(part);
        parts.emplace_back(part, found ? OnScreen(found) : Rect{});
    }
    return parts;
}

// A level turned to each shape stands as the same level started in that shape does: the board, the HUD, the mentor
// and his bubble. The camera stayed where the first shape had placed it, so that a level turned upright showed its
// board 20 to 40 pixels higher than a fresh start, and the bubble, kept clear of it, elsewhere. The level is started
// afresh in each shape that it is turned to, and turned on from there.
class TurnedLevelJourney : public LessonBubbleJourney {};

TEST_P(TurnedLevelJourney, StandsAsAFreshStartAfterEachTurnOfTheWindow) {
    const auto& [level, language, first] = GetParam();
    GameDriver& game = StartTheLesson(level, language, first);
    game.Wait("SpeechBubble/Tap");
    game.Run(1.5f);
    Vector2 from = first;
    std::vector<Vector2> shapes(Testing::kPlayersShapes.begin(), Testing::kPlayersShapes.end());
    shapes.push_back(first);
    for (const Vector2 shape : shapes) {
        if (shape == from) {
            continue;
        }
        const std::string which =
            "level " + std::to_string(level) + " turned from " + ShapeName(from) + " to " + ShapeName(shape);
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(3);
        ASSERT_TRUE(Shows("SpeechBubble/Tap")) << which << ": the first line ended on the way";
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/level_" + std::to_string(level) + "_" + ShapeName(shape) + "_from_" +
                       ShapeName(from) + ".png");
        }
        const std::vector<std::pair<std::string, Rect>> turned = TheLevelAsItStands();
        const Ref<SessionInfo> session = SessionInfo::current;
        SessionAssistant::main->RestartLevel();
        ASSERT_TRUE(game.RunUntil([&] { return SessionInfo::current && SessionInfo::current != session; }, 30))
            << which << ": the level did not start again";
        game.Wait("SpeechBubble/Tap");
        game.Run(1.5f);
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            game.Shoot(std::string(folder) + "/level_" + std::to_string(level) + "_" + ShapeName(shape) + ".png");
        }
        const std::vector<std::pair<std::string, Rect>> fresh = TheLevelAsItStands();
        ASSERT_EQ(turned.size(), fresh.size()) << which;
        for (std::size_t part = 0; part < fresh.size(); ++part) {
            const Rect& started = fresh[part].second;
            const Rect& after = turned[part].second;
            EXPECT_TRUE((started.Min() - after.Min()).Magnitude() < 1 &&
                        (started.Size() - after.Size()).Magnitude() < 1)
                << which << ": " << fresh[part].first << " stands at " << Describe(after)
                << " where a fresh start has it at " << Describe(started);
        }
        from = shape;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

std::string NameOfCase(const ::testing::TestParamInfo<std::tuple<int, std::string, Vector2>>& info) {
    return "Level" + std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param) + "_" +
           ShapeName(std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonBubbleJourney,
                         ::testing::Combine(::testing::ValuesIn(kLessonLevels),
                                            ::testing::Values(std::string("en"), std::string("es")),
                                            ::testing::ValuesIn(Testing::kPlayersShapes)),
                         NameOfCase);

INSTANTIATE_TEST_SUITE_P(Lessons, TurnedLessonBubbleJourney,
                         ::testing::Combine(::testing::Values(11, 21, 42, 44, 65),
                                            ::testing::Values(std::string("en"), std::string("es")),
                                            ::testing::Values(Vector2{1024, 768}, Vector2{720, 1280})),
                         NameOfCase);

INSTANTIATE_TEST_SUITE_P(Levels, TurnedLevelJourney,
                         ::testing::Combine(::testing::Values(11, 42, 65), ::testing::Values(std::string("en")),
                                            ::testing::Values(Vector2{1280, 720}, Vector2{1024, 768})),
                         NameOfCase);

} // namespace
