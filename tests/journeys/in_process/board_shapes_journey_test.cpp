#include "in_process_journey.h"
#include "screen_areas.h"
#include "support/screen_extent.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/generators/slot_generator.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/bursts/score_effect.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/camera_mask.h"
#include "game/match3/view/camera/game_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::CellOnScreen;
using Testing::CellsOnScreen;
using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

/// Upright, a 16:9 phone's, a 9:20 phone's, a small phone's and a tablet's at 16:10 and 4:3; across, a tablet's at 4:3
/// and 16:10 and a wide screen.
constexpr std::pair<int, int> kShapes[] = {{720, 1280},  {1080, 1920}, {1080, 2400}, {540, 960},
                                           {800, 1280},  {1536, 2048}, {1280, 720},  {1024, 768},
                                           {2048, 1536}, {1280, 800},  {2560, 1080}};

/// From the first start's terms and news to the next level's board.
void PlayTheNextLevel(GameDriver& game) {
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Run(5);
}

void ExpectTheBoardInTheClear(const std::string& shape) {
    const Rect cells = CellsOnScreen();
    const Rect screen = Rect::MinMax({}, Screen::Size());
    EXPECT_EQ(screen.Intersection(cells), cells) << "the cells at " << Describe(cells) << " at " << shape;
    const Ref<VelderEntity> bar = Only("UIAssistant/Top/Bar");
    ASSERT_TRUE(bar) << shape;
    EXPECT_FALSE(OnScreen(bar).Overlaps(cells)) << "the moves and goals over the board at " << shape;
    // The dragon's charge hangs from the bar at the left, its count under it, and the boosters stand at the right.
    for (const char* beside : {"UIAssistant/Top/Bar/DragonBooster", "UIAssistant/Top/BoosterSide/BoosterPanel"}) {
        const Ref<VelderEntity> part = Only(beside);
        ASSERT_TRUE(part) << beside;
        EXPECT_FALSE(Testing::DrawnUiArea(part).Overlaps(cells))
            << beside << " at " << Describe(Testing::DrawnUiArea(part)) << " over the cells at " << Describe(cells)
            << " at " << shape;
    }
}

} // namespace

// A board of nine columns shows whole below its moves and goals, and clear of the dragon's charge and the boosters, in
// every shape of window: upright, the board is fitted to the screen's width, since the height that suits a landscape
// screen would lose a column and a half at each side, and on an upright tablet, not much taller than wide, to the room
// between the charge and the boosters, where a board as wide as the screen ran under the charge and hid its count;
// across, it keeps the landscape's framing. So it is when the level starts in that shape and when the window turns
// during the level.
TEST_F(InProcessJourney, ANineColumnBoardShowsWholeBelowItsCountersInEveryShape) {
    windowSize = {720, 1280};
    GameDriver& game = Start("dragons", PastTheTutorials(R"("level": 24,)"));
    PlayTheNextLevel(game);
    ASSERT_FALSE(Slot::all.empty());
    ExpectTheBoardInTheClear("a level started upright");
    const float across = [&] {
        Screen::SetResolution(1280, 720);
        game.Run(0.5f);
        return GameCamera::camera->orthographicSize;
    }();
    for (const auto shape : kShapes) {
        Screen::SetResolution(shape.first, shape.second);
        game.Run(0.5f);
        ExpectTheBoardInTheClear(ShapeName(Screen::Size()));
        // On the smallest phone the bar is drawn smallest against the screen; its words still read at about 16
        // pixels.
        if (shape.first == 540) {
            EXPECT_EQ(Testing::TextsSmallerThan(Only("UIAssistant/Top/Bar"), 15.5f), std::vector<std::string>{});
        }
        if (shape.first > shape.second) {
            EXPECT_FLOAT_EQ(GameCamera::camera->orthographicSize, across) << "across, the board keeps its size";
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// Says in which shapes a board's edge fades covered a cell in play.
void ExpectEveryCellInPlayClearOfTheFades(const std::string& shape) {
    ASSERT_FALSE(Slot::allActive.empty()) << shape;
    int shown = 0;
    for (const Ref<CameraMask>& mask : GameCamera::main->cameraMaskList) {
        if (!mask->Entity()->IsActiveInHierarchy()) {
            continue;
        }
        ++shown;
        Testing::Extent fade{GameCamera::camera};
        fade.AddDrawn(mask->Entity());
        // Where a fade ends its picture is clear: it may touch the first cell in play.
        const Rect covered = fade.Area();
        // It lies along its edge of the screen, from where it covers the rows out of play.
        const Vector2 screen = Screen::Size();
        const auto [from, to, edge] = [&]() -> std::tuple<float, float, float> {
            switch (mask->cameraCorner) {
            case CameraMask::CameraCorner::LEFT:
                return {covered.x, covered.XMax(), 0};
            case CameraMask::CameraCorner::RIGHT:
                return {covered.x, covered.XMax(), screen.x};
            case CameraMask::CameraCorner::BOTTOM:
                return {covered.y, covered.YMax(), 0};
            default:
                return {covered.y, covered.YMax(), screen.y};
            }
        }();
        EXPECT_TRUE(from <= edge + 1 && to >= edge - 1)
            << "the fade at " << Describe(covered) << " is off its edge of the screen at " << shape;
        for (const auto& [position, slot] : Slot::allActive) {
            const Rect cell = CellOnScreen(slot);
            const Rect shared = covered.Intersection(cell);
            EXPECT_TRUE(shared.width < 1 || shared.height < 1)
                << "the fade at " << Describe(covered) << " covers the cell in play " << position.x << "," << position.y
                << " at " << Describe(cell) << " at " << shape;
            // Nor the chute over a cell in play, which stands beyond the cell's edge.
            for (const Ref<SlotGenerator>& generator : slot->Entity()->GetComponentsInChildren<SlotGenerator>()) {
                Testing::Extent chute{GameCamera::camera};
                chute.AddDrawn(generator->Entity());
                const Rect tinted = covered.Intersection(chute.Area());
                EXPECT_TRUE(tinted.width < 1 || tinted.height < 1)
                    << "the fade at " << Describe(covered) << " over the chute of the cell in play " << position.x
                    << "," << position.y << " at " << Describe(chute.Area()) << " at " << shape;
            }
        }
    }
    // The rows beyond the window in play of a level that scrolls lie under a fade.
    EXPECT_EQ(shown > 0, SessionInfo::current->design->deep) << shape;
}

class BoardFadesJourney : public InProcessJourney, public ::testing::WithParamInterface<int> {};

} // namespace

// The fades over the edges of a level that scrolls cover the rows out of play and none in play, when the level starts
// upright and in every shape that the window turns to after: fitted to the shape that the level started in, they would
// come two rows into the board at its top when the window turned, and one at its bottom. Levels that do not scroll show
// none over their cells either.
TEST_P(BoardFadesJourney, EveryCellInPlayStaysClearOfTheEdgeFadesInEveryShape) {
    windowSize = {720, 1280};
    GameDriver& game = Start("dragons", PastTheTutorials("\"level\": " + std::to_string(GetParam() - 1) + ","));
    PlayTheNextLevel(game);
    ExpectEveryCellInPlayClearOfTheFades("the start upright");
    for (const auto [width, height] :
         {std::pair{1280, 720}, {1080, 1920}, {1024, 768}, {1680, 720}, {1080, 2400}, {720, 1280}}) {
        Screen::SetResolution(width, height);
        game.Run(0.5f);
        ExpectEveryCellInPlayClearOfTheFades(ShapeName(Screen::Size()));
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardFadesJourney, ::testing::Values(65, 16, 31),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

namespace {

/// How a level's board and its bar stand against the screen, as shares of its width, which sizes both upright.
struct Framing {
    /// From the foot of the dragon's charge down to the top of the cells in play.
    float gapBelowTheCharge = 0;
    /// The bar's moves panel, whose height the bar's words are drawn in.
    float movesHeight = 0;
    Rect cellsInPlay;
};

Framing FramingNow() {
    Framing framing;
    for (const auto& [position, slot] : Slot::allActive) {
        const Rect cell = CellOnScreen(slot);
        framing.cellsInPlay = framing.cellsInPlay.width > 0
                                  ? Rect::MinMax(Vector2::Min(framing.cellsInPlay.Min(), cell.Min()),
                                                 Vector2::Max(framing.cellsInPlay.Max(), cell.Max()))
                                  : cell;
    }
    const float width = Screen::Size().x;
    const Rect charge = Testing::DrawnUiArea(Only("UIAssistant/Top/Bar/DragonBooster"));
    framing.gapBelowTheCharge = (charge.y - framing.cellsInPlay.YMax()) / width;
    framing.movesHeight = OnScreen(Only("UIAssistant/Top/Bar/Moves")).height / width;
    return framing;
}

class TallPhoneJourney : public InProcessJourney, public ::testing::WithParamInterface<std::pair<int, int>> {};

/// Against the screen's width, how tall a 16:9 phone draws the moves.
constexpr float kMovesHeight = 0.1375f;

} // namespace

// On a phone taller than 16:9 the level that scrolls up stands its rows in play low on the screen, clear of the
// dragon's charge, and the rows still to come fill the room above them up to the charge, with no bare sky between. The
// moves and goals are drawn as large against the width as on a 16:9 phone, whose width they already span.
TEST_P(TallPhoneJourney, AScrollingBoardFillsTheRoomUpToTheChargeWithTheRowsToCome) {
    windowSize = GetParam();
    GameDriver& game = Start("dragons", PastTheTutorials(R"("level": 64,)"));
    PlayTheNextLevel(game);
    ASSERT_FALSE(Slot::allActive.empty());
    ASSERT_TRUE(SessionInfo::current->design->deep);
    const std::string shape = ShapeName(Screen::Size());
    const Framing framing = FramingNow();
    const Rect screen = Rect::MinMax({}, Screen::Size());
    EXPECT_EQ(screen.Intersection(framing.cellsInPlay), framing.cellsInPlay)
        << "the cells in play at " << Describe(framing.cellsInPlay) << " at " << shape;
    EXPECT_GT(framing.gapBelowTheCharge, 0) << "below the charge at " << shape;
    float boardTop = 0;
    for (const auto& [position, slot] : Slot::all) {
        boardTop = std::max(boardTop, CellOnScreen(slot).YMax());
    }
    EXPECT_GE(boardTop, Testing::DrawnUiArea(Only("UIAssistant/Top/Bar/DragonBooster")).y)
        << "the rows to come end at " << boardTop << " at " << shape;
    EXPECT_NEAR(framing.movesHeight, kMovesHeight, 0.001f) << shape;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallPhoneJourney,
                         ::testing::Values(std::pair{720, 1280}, std::pair{1080, 2400}, std::pair{1080, 2340},
                                           std::pair{720, 1600}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& shape) {
                             return std::to_string(shape.param.first) + "x" + std::to_string(shape.param.second);
                         });

namespace {

/// Where the level's backdrop leaves the window bare, or crops more of its picture than the window's shape forces:
/// the least backdrop that covers the window reaches its edges along one axis. As a text, or nothing.
std::string WhereTheBackdropMissesTheWindow() {
    const Ref<VelderEntity> backdrop = VelderEntity::Find("MapBg");
    if (!backdrop) {
        return "no backdrop";
    }
    Testing::Extent drawn{GameCamera::camera};
    drawn.AddDrawn(backdrop);
    const Rect covered = drawn.Area();
    const Vector2 screen = Screen::Size();
    const bool whole =
        covered.x <= 1 && covered.y <= 1 && covered.XMax() >= screen.x - 1 && covered.YMax() >= screen.y - 1;
    if (!whole) {
        return "the backdrop covers only " + Describe(covered);
    }
    const bool fitted = covered.width <= screen.x + 2 || covered.height <= screen.y + 2;
    return fitted ? "" : "the backdrop stands past the window at every edge, at " + Describe(covered);
}

/// The trees at the backdrop's sides, the island in its sky and the stones near the right-hand tree, with their places
/// in its 16:9 picture of 1600x900 pixels, from its top left.
constexpr std::pair<const char*, Rect> kBackdropPieces[] = {{"MapBg/TreesLeft", {0, 405, 316, 460}},
                                                            {"MapBg/TreesRight", {1322, 450, 278, 445}},
                                                            {"MapBg/Island", {1327, 196, 146, 162}},
                                                            {"MapBg/Stones", {1220, 785, 170, 110}}};

/// The backdrop's pieces that the window cuts, or that do not stand where the 16:9 picture has them when the window
/// has that shape, as a text, or nothing.
std::string WhereTheBackdropsPiecesMissTheirPlaces() {
    const Vector2 screen = Screen::Size();
    const bool acrossAt16To9 = std::abs(screen.x / screen.y - 16.f / 9) < 0.01f;
    std::string missed;
    for (const auto& [name, inThePicture] : kBackdropPieces) {
        const Ref<VelderEntity> piece = Only(name);
        if (!piece) {
            missed += std::string(name) + " is missing; ";
            continue;
        }
        Testing::Extent drawn{GameCamera::camera};
        drawn.AddDrawn(piece);
        const Rect area = drawn.Area();
        if (area.x < -1 || area.y < -1 || area.XMax() > screen.x + 1 || area.YMax() > screen.y + 1) {
            missed += std::string(name) + " is cut, at " + Describe(area) + "; ";
        }
        const float scale = screen.x / 1600;
        const Rect expected{inThePicture.x * scale, screen.y - inThePicture.YMax() * scale, inThePicture.width * scale,
                            inThePicture.height * scale};
        const bool inPlace = std::abs(area.x - expected.x) <= 2 && std::abs(area.y - expected.y) <= 2 &&
                             std::abs(area.width - expected.width) <= 2 && std::abs(area.height - expected.height) <= 2;
        if (acrossAt16To9 && !inPlace) {
            missed += std::string(name) + " stands at " + Describe(area) + ", not at " + Describe(expected) + "; ";
        }
    }
    return missed;
}

/// Whether the booster button stands over the rock and the mushroom at the foot of the right-hand tree, as a text, or
/// nothing.
std::string WhereTheBoosterButtonCoversTheStones() {
    const Ref<VelderEntity> stones = Only("MapBg/Stones");
    const Ref<VelderEntity> button = Only("UIAssistant/Top/BoosterSide/BoosterPanel");
    if (!stones || !button) {
        return "no stones or no booster button";
    }
    Testing::Extent drawn{GameCamera::camera};
    drawn.AddDrawn(stones);
    const Rect seen = drawn.Area();
    const Rect covering = Testing::DrawnUiArea(button);
    const Rect shared = seen.Intersection(covering);
    return shared.width < 1 || shared.height < 1
               ? ""
               : "the button at " + Describe(covering) + " over the stones at " + Describe(seen);
}

} // namespace

// The level's backdrop covers the whole window in every shape that it is dragged to during a level, at the least size
// that does, and the trees that frame it and the island in its sky stand whole in every shape, where its picture has
// them at 16:9. Drawn at one size for 16:9 it would leave black bands at the sides of a 32:9 monitor and above and
// below a window much taller than a phone; grown only, never shrunk, it showed the middle of its picture in every
// shape, without its trees, and cut its island at 21:9; one picture fitted whole would cut them at 4:3 and 32:9. The
// rock and the mushroom near the right-hand tree stand clear of the booster button, which had stood over them at every
// shape.
TEST_F(InProcessJourney, TheLevelsBackdropCoversTheWindowAndShowsItsTreesAndIslandWholeInEveryShape) {
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 30,)"));
    game.Tap("Accept");
    game.Run(1);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    game.Run(5);
    ASSERT_TRUE(VelderEntity::Find("MapBg"));
    EXPECT_EQ(WhereTheBackdropMissesTheWindow(), "") << "at the start, 1280x720";
    EXPECT_EQ(WhereTheBackdropsPiecesMissTheirPlaces(), "") << "at the start, 1280x720";
    EXPECT_EQ(WhereTheBoosterButtonCoversTheStones(), "") << "at the start, 1280x720";
    for (const auto [width, height] : {std::pair{3840, 1080},
                                       {3000, 600},
                                       {360, 1600},
                                       {720, 1280},
                                       {1024, 768},
                                       {2560, 1080},
                                       {1080, 2400},
                                       {1536, 2048},
                                       {900, 900},
                                       {1280, 720}}) {
        Screen::SetResolution(width, height);
        game.Run(0.5f);
        EXPECT_EQ(WhereTheBackdropMissesTheWindow(), "") << "at " << width << "x" << height;
        EXPECT_EQ(WhereTheBackdropsPiecesMissTheirPlaces(), "") << "at " << width << "x" << height;
        EXPECT_EQ(WhereTheBoosterButtonCoversTheStones(), "") << "at " << width << "x" << height;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// A shipped level whose board is the largest one way, and a shape of window.
struct LargestBoard {
    std::string name;
    bool acrossTheRows = false;
    std::pair<int, int> shape;
};

/// The shipped level with the most rows, counting those out of play, or with the most columns.
int LargestLevel(bool acrossTheRows) {
    int largest = 0;
    int cells = 0;
    for (int number = 1;; ++number) {
        const Ref<TextAsset> document = Resources::Load<TextAsset>("Levels/level_" + std::to_string(number));
        if (!document) {
            return largest;
        }
        const area grid = LevelDesign::FromText(document->text)->Area();
        const int across = acrossTheRows ? grid.size.x : grid.size.y;
        if (across > cells) {
            cells = across;
            largest = number;
        }
    }
}

/// What of a board's cells shows under the moves and goals or under the dragon's charge: a cell there must lie under
/// the cover of an edge's fade.
std::vector<std::string> CellsShownUnderTheCounters() {
    std::vector<Rect> covers;
    for (const Ref<CameraMask>& mask : GameCamera::main->cameraMaskList) {
        if (const Ref<Transform> cover = mask->GetTransform()->Find("Cover");
            cover && mask->Entity()->IsActiveInHierarchy()) {
            Testing::Extent drawn{GameCamera::camera};
            drawn.AddDrawn(cover->Entity());
            covers.push_back(drawn.Area());
        }
    }
    std::vector<std::string> shown;
    const Ref<VelderEntity> bar = Only("UIAssistant/Top/Bar");
    const Ref<VelderEntity> charge = Only("UIAssistant/Top/Bar/DragonBooster");
    if (!bar || !charge) {
        return {"no moves and goals, or no charge"};
    }
    // The charge hangs from the bar at the left, its count under it.
    for (const auto& [counters, under] :
         {std::pair{"the moves and goals", OnScreen(bar)}, std::pair{"the charge", Testing::DrawnUiArea(charge)}}) {
        for (const auto& [position, slot] : Slot::all) {
            const Rect shared = under.Intersection(CellOnScreen(slot));
            if (shared.width < 1 || shared.height < 1 ||
                std::ranges::any_of(covers, [&](const Rect& cover) { return cover.Holds(shared); })) {
                continue;
            }
            shown.push_back(std::to_string(position.x) + "," + std::to_string(position.y) + " under " + counters +
                            " at " + Describe(shared));
        }
    }
    return shown;
}

class LargestBoardJourney : public InProcessJourney, public ::testing::WithParamInterface<LargestBoard> {};

} // namespace

// The tallest and the widest boards of the shipped levels show no cell under the moves and goals or the dragon's
// charge, across and upright, from the level's first view through its glide to the rows in play and after: the tall
// board's rows out of play would show through the fade up to the top of the screen, behind the counters. Over the field
// that the board is fitted in, the fade's cover hides them whole.
TEST_P(LargestBoardJourney, NoCellShowsUnderTheCountersFromTheStartOn) {
    const int level = LargestLevel(GetParam().acrossTheRows);
    ASSERT_GT(level, 0);
    windowSize = GetParam().shape;
    GameDriver& game = Start("narrative", PastTheTutorials("\"level\": " + std::to_string(level - 1) + ","));
    game.Tap("Accept");
    game.Run(1);
    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    // From the board's first view: the camera has framed it and the transition's screen goes.
    ASSERT_TRUE(game.RunUntil([] { return SessionInfo::current && SessionInfo::current->isPlaying; }));
    ASSERT_EQ(SessionInfo::current->design->number, level);
    for (float time = 0; time < 8; time += 0.25f) {
        game.Run(0.25f);
        EXPECT_EQ(CellsShownUnderTheCounters(), std::vector<std::string>{})
            << "level " << level << " at " << time << " s at " << ShapeName(Screen::Size());
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Boards, LargestBoardJourney,
                         ::testing::Values(LargestBoard{"TallestAcross", false, {1280, 720}},
                                           LargestBoard{"TallestUpright", false, {720, 1280}},
                                           LargestBoard{"WidestAcross", true, {1280, 720}},
                                           LargestBoard{"WidestUpright", true, {720, 1280}}),
                         [](const ::testing::TestParamInfo<LargestBoard>& board) { return board.param.name; });

// A score rising from a cell reads at a glance over the pieces in every shape of window, and stands no taller than
// the cell it rises from: its letters had stood half a pixel high, a speck. The survey of texts finds it in the world
// as it finds a canvas's labels.
TEST_F(InProcessJourney, AScoreRisingFromACellReadsInEveryShape) {
    GameDriver& game = Start("dragons", PastTheTutorials(R"("level": 3,)"));
    PlayTheNextLevel(game);
    ASSERT_FALSE(Slot::all.empty());
    const Ref<Slot> cell = Slot::all.At({4, 4});
    for (const auto shape : kShapes) {
        Screen::SetResolution(shape.first, shape.second);
        game.Run(0.5f);
        ScoreEffect::Emit(cell->GetTransform()->Position(), 1250);
        game.Run(0.1f);
        const std::string where = ShapeName(Screen::Size());
        const std::string texts = ScreenReader::Texts("Score");
        EXPECT_NE(texts.find("\"1250\""), std::string::npos) << where << ": " << texts;
        EXPECT_EQ(ScreenReader::Texts("Score", true), "") << where;
        Testing::Extent letters{GameCamera::camera};
        letters.AddDrawn(ScreenReader::FindAll("Score").back());
        EXPECT_GE(letters.Area().height, 16) << where;
        EXPECT_LE(letters.Area().height, CellOnScreen(cell).height) << where;
        game.Run(1);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
