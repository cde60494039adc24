#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/player_model.h"
#include "support/screen_extent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::InProcessJourney;
using Testing::OnScreen;

/// A keeper of five dragons on all three islands, Frost among them, whose Lotus, which the open mission asks for, is
/// ready in the hatchery; the missions before it are done, and the nature habitat that the mission after it asks for
/// is already built.
std::string ALotusInTheHatchery(const InProcessJourney& journey) {
    return journey.ALotusKeeper(
        R"([{"node_id": 1, "building_id": 11, "dragon": 1}, {"node_id": 2, "building_id": 21, "dragon": 2},
            {"node_id": 3, "building_id": 10, "dragon": 7}, {"node_id": 6, "building_id": 1},
            {"node_id": 7, "building_id": 30, "dragon": 3}, {"node_id": 8, "building_id": 40, "dragon": 4},
            {"node_id": 9, "building_id": 31}])",
        R"(, {"id": 4, "level": 1, "feed_step": 0})",
        R"("core_islands": [1, 2, 3], "missions": [
            {"id": 101, "current_step": 1, "pending_progress": false, "new": false},
            {"id": 102, "current_step": 1, "pending_progress": false, "new": false},
            {"id": 103, "current_step": 1, "pending_progress": false, "new": false},
            {"id": 104, "current_step": 1, "pending_progress": false, "new": false}])");
}

Ref<MissionModel> Mission(int id) {
    return Ref<PlayerModel>(Services::Resolve<PlayerManager>()->PlayerModel)->Missions->GetMissionById(id);
}

// The Lotus is claimed and housed, and the game stops before its mission's step is saved: the next start finds the
// mission that asks for the Lotus open with the Lotus at home. The mission is done as the claim would have done it,
// and its banner says so; its Halo egg comes with the completion that the missions show, and only then the mission
// after it; nothing is given twice.
TEST_F(InProcessJourney, AMissionWhoseDragonWasClaimedJustBeforeAStopIsDoneAtTheNextStart) {
    PlayBefore(HatchIntoHabitat("N009_(island:002,building:31) - Map/Buildings/HabitatNature") +
                   "tap Unlocked/Content/Continue\n",
               "--variant dragons --player " + ALotusInTheHatchery(*this));
    GameDriver& game = Start("dragons");
    game.Wait("GUI_Timeline");
    const Ref<PlayerModel> player = Services::Resolve<PlayerManager>()->PlayerModel;
    const int coins = player->Resources->Get("c");
    const int food = player->Resources->Get("f");
    ASSERT_TRUE(Mission(105));
    game.Run(1);
    EXPECT_EQ(Mission(105)->CurrentStep, 1);
    EXPECT_TRUE(Mission(105)->ProgressPending) << "its egg comes with the completion that the missions show";
    EXPECT_FALSE(Mission(106)) << "the mission after it waits for that completion";

    const Ref<VelderEntity> banner = Testing::Only("GUI_Timeline/Mission");
    ASSERT_TRUE(banner);
    ASSERT_TRUE(RunWatching([&] {
        bool done = false;
        bool lotus = false;
        for (const Ref<Label>& label : banner->GetComponentsInChildren<Label>()) {
            done = done || label->Text() == Testing::Said("LID_GOAL_COMPLETE_TITLE");
            lotus = lotus || label->Text() == Testing::Said("LID_MISSION_CORE_LOTUS_NAME");
        }
        return done && lotus && OnScreen(banner).Overlaps(Rect::MinMax({}, Screen::Size()));
    })) << "the banner comes down and names the mission done";
    game.Run(8);

    game.Tap("MissionsButton");
    game.Wait("DragonEggObtainedPopup/Frame/Content/Take");
    EXPECT_TRUE(Mission(105)->Completed());
    EXPECT_EQ(Services::Resolve<PlayerManager>()->HatchingManager->HatchingDragonId(), 5);
    ASSERT_TRUE(Mission(106)) << "the mission that waited for the Lotus comes";
    EXPECT_TRUE(Mission(106)->Completed()) << "its habitat is already built";
    game.Tap("DragonEggObtainedPopup/Frame/Content/Take");
    game.Run(4);
    EXPECT_EQ(player->Resources->Get("c"), coins);
    EXPECT_EQ(player->Resources->Get("f"), food);
    EXPECT_EQ(Mission(105)->CurrentStep, 1);
    EXPECT_EQ(Services::Resolve<PlayerManager>()->HatchingManager->HatchingDragonId(), 5);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace

namespace {

/// Where the missions popup and its first mission stand on the screen, on a window of that shape.
struct MissionsPopupSeen {
    Rect frame;
    Rect title;
    Rect button;
};

MissionsPopupSeen SeeTheMissionsPopup(GameDriver& game, Vector2 shape, const std::string& popup = "MissionsPopupCore",
                                      int mission = 101) {
    Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
    game.Run(1);
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        game.Shoot(std::string(folder) + "/" + popup + "_" + Testing::ShapeName(shape) + ".png");
    }
    const std::string frame = popup + "(Clone)/Frame";
    const std::string cell = frame + "/Content/List/Viewport/Content/mission_" + std::to_string(mission) + "/";
    const std::string button = cell + "mission_button_" + std::to_string(mission);
    for (const std::string& part : {frame, cell + "Title", button}) {
        if (!Testing::Only(part)) {
            ADD_FAILURE() << part << " at " << Testing::ShapeName(shape);
            return {};
        }
    }
    return {OnScreen(Testing::Only(frame)), OnScreen(Testing::Only(cell + "Title")), OnScreen(Testing::Only(button))};
}

/// Past the terms and the news onto the map, in Spanish; the caller sets English back.
auto PastTheNewsInSpanish(GameDriver& game) {
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Wait("BattleButton");
    const auto languages = Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    languages->SetCurrentLanguage("es");
    game.Run(1);
    return languages;
}

} // namespace

// Upright, the missions popup of the dragons map shows its missions' names and buttons nearly as large as across on a
// window of the same shorter side, in a window a few rows tall, not one reaching down the screen with one small row at
// its top over an empty cream panel, its texts a fifth smaller. Across it keeps its shape and its rows.
TEST_F(InProcessJourney, UprightTheDragonsMissionsPopupReadsNearlyAsLargeAsAcross) {
    GameDriver& game = Start("dragons", PastTheTutorials());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    game.Tap("MissionsButton");
    game.Run(1.5f);
    for (const auto& [upright, across] :
         {std::pair{Vector2{720, 1280}, Vector2{1280, 720}}, {Vector2{1080, 1920}, Vector2{1920, 1080}}}) {
        const MissionsPopupSeen wide = SeeTheMissionsPopup(game, across);
        const MissionsPopupSeen tall = SeeTheMissionsPopup(game, upright);
        const std::string shape = Testing::ShapeName(upright);
        EXPECT_GE(tall.title.height, wide.title.height * 0.8f) << "the mission's name at " << shape;
        EXPECT_GE(tall.button.height, wide.button.height * 0.8f) << "the mission's button at " << shape;
        EXPECT_LE(tall.frame.height, upright.y * 0.75f) << "the window's height at " << shape;
        EXPECT_FALSE(tall.title.Overlaps(tall.button)) << shape;
        EXPECT_NEAR(wide.frame.width / wide.frame.height, 1.5f, 0.01f) << Testing::ShapeName(across);
        // The farm gives no egg, so its name takes the room up to the button.
        EXPECT_NEAR(wide.title.width / wide.title.height, 369.f / 60, 0.1f) << Testing::ShapeName(across);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Upright, the story map's missions popup is narrower and a few rows tall, as the dragons map's, so that its missions'
// names and buttons read larger than in a window reaching down the screen over an empty cream panel; the island's
// name and its bar still stand side by side over the list, and in Spanish, the longer language, the longest names
// still read at 14 pixels or more. Across it keeps its shape and its rows.
TEST_F(InProcessJourney, UprightTheStoryMissionsPopupReadsLargerAndKeepsItsHeader) {
    GameDriver& game = Start("narrative", PastTheTutorials(R"("missions": [
        {"id": 1, "current_step": 0, "pending_progress": false, "new": false},
        {"id": 3, "current_step": 0, "pending_progress": false, "new": false}],)"));
    const auto languages = PastTheNewsInSpanish(game);
    game.Tap("WyrmhallButton");
    game.Tap("Missions");
    game.Run(1.5f);
    const std::string content = "MissionsPopup(Clone)/Frame/Content/";
    for (const auto& [upright, across] :
         {std::pair{Vector2{720, 1280}, Vector2{1280, 720}}, {Vector2{1080, 1920}, Vector2{1920, 1080}}}) {
        const MissionsPopupSeen wide = SeeTheMissionsPopup(game, across, "MissionsPopup", 1);
        const MissionsPopupSeen tall = SeeTheMissionsPopup(game, upright, "MissionsPopup", 1);
        const std::string shape = Testing::ShapeName(upright);
        EXPECT_GE(tall.title.height, wide.title.height * 0.76f) << "the mission's name at " << shape;
        EXPECT_GE(tall.button.height, wide.button.height * 0.76f) << "the mission's button at " << shape;
        EXPECT_LE(tall.frame.height, upright.y * 0.75f) << "the window's height at " << shape;
        EXPECT_GE(tall.frame.x, 0) << shape;
        EXPECT_LE(tall.frame.XMax(), upright.x) << shape;
        EXPECT_FALSE(tall.title.Overlaps(tall.button)) << shape;
        const Rect name = OnScreen(Testing::Only(content + "IslandName"));
        const Rect bar = OnScreen(Testing::Only(content + "Progress"));
        const Rect list = OnScreen(Testing::Only(content + "List"));
        EXPECT_FALSE(name.Overlaps(bar)) << "the island's name and its bar at " << shape;
        EXPECT_GE(name.x, tall.frame.x) << shape;
        EXPECT_LE(bar.XMax(), tall.frame.XMax()) << shape;
        EXPECT_GE(std::min(name.y, bar.y), list.YMax()) << "the header over the list at " << shape;
        EXPECT_NEAR(wide.frame.width / wide.frame.height, 1.5f, 0.01f) << Testing::ShapeName(across);
        Screen::SetResolution(static_cast<int>(upright.x), static_cast<int>(upright.y));
        game.Run(1);
        EXPECT_EQ(Testing::TextsSmallerThan(Testing::Only("MissionsPopup(Clone)"), 14), std::vector<std::string>{})
            << shape;
    }
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// In Spanish, a new mission's ribbon on the dragons map holds its word "NUEVA" within the thick middle of its oval, the
// middle three quarters of its width, where the oval is two thirds as tall as at its centre or more, and with room at
// its ends, in two thirds of the oval's width: the longer word would otherwise reach the oval's thin tips, past its
// wood, or fill its middle end to end, where "NEW" leaves room.
TEST_F(InProcessJourney, ANewMissionsRibbonHoldsItsWordInSpanish) {
    GameDriver& game = Start("dragons", PastTheTutorials());
    const auto languages = PastTheNewsInSpanish(game);
    game.Tap("MissionsButton");
    game.Run(1.5f);
    const std::string ribbon = "MissionsPopupCore(Clone)/Frame/Content/List/Viewport/Content/mission_101/Ribbon";
    for (const Vector2 shape : {Vector2{1280, 720}, Vector2{720, 1280}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const Ref<VelderEntity> oval = Testing::Only(ribbon);
        const Ref<VelderEntity> word = Testing::Only(ribbon + "/Label");
        ASSERT_TRUE(oval && word) << Testing::ShapeName(shape);
        const Ref<Label> label = word->GetComponent<Label>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Text(), "NUEVA");
        const Ref<RectTransform> rect = word->GetComponent<RectTransform>();
        const float pixelsPerUnit = OnScreen(word).height / rect->Size().y;
        const float width = label->Layout().Size().x * pixelsPerUnit;
        EXPECT_LE(width, 0.66f * OnScreen(oval).width)
            << "the word " << width << " px wide on a ribbon " << OnScreen(oval).width << " px wide at "
            << Testing::ShapeName(shape);
    }
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Upright, the map's resource bar takes two rows, and a mission's banner comes down below both, not with its ribbon and
// title behind the stars and the food. It passes behind the counters on its way, and rests clear of them while it
// shows. The farm that the feeding lesson has the player build completes the first goal, which is told once that lesson
// is over: not while the stars fly, nor between the lesson's lines.
TEST_F(InProcessJourney, UprightAMissionsBannerComesDownBelowBothRowsOfTheResourceBar) {
    windowSize = {720, 1280};
    GameDriver& game = Start("dragons");
    for (const char* step : Testing::kDragonsFirstStartToTheFarmBuilt) {
        game.Execute(step);
    }
    const Ref<VelderEntity> banner = Testing::Only("GUI_Timeline/Mission");
    ASSERT_TRUE(banner);
    for (const char* step :
         {"run 4", "tap TapArea", "run 1", "tap Collect", "run 1.5", "tap DragonButton", "run 1.5", "tap dragon_view_1",
          "run 1.5", "tap Feed", "run 1", "tap DragonDetailView/Close", "run 1", "tap MissionsPopupCore/Frame/Close"}) {
        EXPECT_FALSE(OnScreen(banner).Overlaps(Rect::MinMax({}, Screen::Size())))
            << "the banner " << Testing::Describe(OnScreen(banner)) << " in the lesson, before " << step;
        game.Execute(step);
    }
    ASSERT_TRUE(RunWatching([&] { return OnScreen(banner).Overlaps(Rect::MinMax({}, Screen::Size())); }, 5))
        << "the banner of the farm built comes down";
    const Ref<VelderEntity> heading = Testing::Only("GUI_Timeline/Mission/Heading/Text");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->GetComponent<Label>()->Text(), Testing::Said("LID_GOAL_COMPLETE_TITLE"));
    // Down, it holds for a second.
    game.Run(0.7f);
    const Rect shown = Testing::DrawnUiArea(banner);
    for (const char* counter : {"Lives", "Coins", "Stars", "Food"}) {
        const Ref<VelderEntity> found = Testing::Only(std::string("GUI_HUDCore/ResourceBar/") + counter);
        ASSERT_TRUE(found) << counter;
        const Rect area = Testing::DrawnUiArea(found);
        EXPECT_FALSE(area.Overlaps(shown)) << "the banner at " << Testing::Describe(shown) << " behind " << counter
                                           << " at " << Testing::Describe(area);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
