#include "../../gui_test.h"
#include "booster_offers.h"
#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/open_match3_info_popup.h"
#include "game/match3/popups/popup_buy_boosters.h"
#include "game/match3/popups/popup_level_start.h"
#include "game/match3/popups/popup_win.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "support/screen_extent.h"

#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Shape = std::pair<int, int>;

/// 16:9, a wide screen, a large 16:9 one, 4:3 and the tablets' 4:3 and 16:10.
constexpr Shape kAcross[] = {{1280, 720}, {1680, 720}, {1920, 1080}, {1024, 768}, {2048, 1536}, {1280, 800}};
/// Two upright phones, a small one and the upright tablets.
constexpr Shape kUpright[] = {{720, 1280}, {1080, 1920}, {1536, 2048}, {800, 1280}, {540, 960}};

std::string Name(Shape shape) {
    return std::to_string(shape.first) + "x" + std::to_string(shape.second);
}

class LevelPopupShapesTest : public Testing::GuiTest {
protected:
    static Rect Shown(const Ref<Component>& popup, const char* path) {
        return ScreenArea(popup->GetTransform()->Find(path), false);
    }

    static void Turn(Shape shape) {
        Screen::SetResolution(shape.first, shape.second);
        Canvas::ForceUpdateCanvases();
    }

    void TurnAndSettle(Shape shape) {
        Turn(shape);
        RunFrames(2);
    }

    /// Upright, as large against the screen's width as a window of the level is there, its parts whole on the
    /// screen, and its texts at least as large as 18 pixels on a phone 720 pixels wide.
    static void ExpectAcrossTheScreen(const Ref<Component>& popup, const Rect& widest, Shape shape, float share,
                                      const std::vector<const char*>& parts) {
        const Rect screen = Rect::MinMax({}, Screen::Size());
        EXPECT_GE(widest.width, share * static_cast<float>(shape.first)) << Name(shape);
        for (const char* part : parts) {
            const Rect drawn = Testing::DrawnUiArea(popup->GetTransform()->Find(part)->Entity());
            EXPECT_EQ(screen.Intersection(drawn), drawn) << part << " at " << Name(shape);
        }
        EXPECT_EQ(Testing::TextsSmallerThan(popup->Entity(), 18.f * static_cast<float>(shape.first) / 720),
                  std::vector<std::string>{})
            << Name(shape);
    }

    /// Where two parts of a window stood across before it learnt to stand otherwise upright.
    struct AcrossCase {
        Shape shape;
        Rect first;
        Rect second;
    };

    void ExpectWhereTheyStoodAcross(const Ref<Component>& popup, const char* first, const char* second,
                                    const std::vector<AcrossCase>& cases) {
        for (const auto& [shape, firstArea, secondArea] : cases) {
            TurnAndSettle(shape);
            ExpectSameArea(Shown(popup, first), firstArea, std::string(first) + " at " + Name(shape));
            ExpectSameArea(Shown(popup, second), secondArea, std::string(second) + " at " + Name(shape));
        }
    }

    static void ExpectSameArea(const Rect& shown, const Rect& wanted, const std::string& what) {
        EXPECT_NEAR(shown.x, wanted.x, 1) << what;
        EXPECT_NEAR(shown.y, wanted.y, 1) << what;
        EXPECT_NEAR(shown.width, wanted.width, 1) << what;
        EXPECT_NEAR(shown.height, wanted.height, 1) << what;
    }
};

// Upright the level's start popup stands across the screen's width, its dragon on the frame's corner, where the dragon
// standing out of the frame would keep the whole window to 70 % of the width and its notes at 15 pixels. Across it
// keeps its shape; where the screen's height sets its size, it stands a little smaller, clear of the coins above it.
TEST_F(LevelPopupShapesTest, TheStartPopupStandsAcrossAnUprightScreenAndKeepsItsPlaceAcross) {
    LevelAssistant::fromLevelEditor = true;
    const Ref<PopupLevelStart> popup = Match3PopupUtils::CreatePopupLevelStart(stack);
    popup->Init(stack, nullptr, nullptr, nullptr, nullptr, nullptr, "Normal", 12, false);
    LevelAssistant::fromLevelEditor = false;
    RunSeconds(0.8f);
    Shoot("level_start_popup_shapes", {{720, 1280}, {1080, 1920}, {1280, 720}, {1680, 720}, {1024, 768}});
    ASSERT_TRUE(popup->GetTransform()->Find("Frame/Dragon")->Entity()->IsActiveSelf());

    const std::vector<AcrossCase> across = {
        {kAcross[0], {292.4f, 66.5f, 695.2f, 540.7f}, {176.6f, 47.2f, 173.8f, 173.8f}},
        {kAcross[1], {492.4f, 66.5f, 695.2f, 540.7f}, {376.6f, 47.2f, 173.8f, 173.8f}},
        {kAcross[2], {438.6f, 99.7f, 1042.8f, 811.0f}, {264.8f, 70.8f, 260.7f, 260.7f}},
        {kAcross[3], {147.2f, 75.9f, 729.6f, 567.5f}, {25.6f, 55.7f, 182.4f, 182.4f}},
    };
    ExpectWhereTheyStoodAcross(popup, "Frame", "Frame/Dragon", across);
    for (const Shape shape : kUpright) {
        TurnAndSettle(shape);
        ExpectAcrossTheScreen(popup, Shown(popup, "Frame"), shape, 0.85f, {"Frame"});
        EXPECT_TRUE(Shown(popup, "Frame/Dragon").Overlaps(Shown(popup, "Frame"))) << Name(shape);
    }
    TurnAndSettle(kAcross[0]);
    ExpectSameArea(Shown(popup, "Frame/Dragon"), across[0].second, "the dragon back across");
}

// Upright the win popup's dragons stand nearer the star, so that its ribbon, star and button stand about as large
// against the screen's width as the other windows of the level, where the dragons far out at each side would keep them
// to 73 % of the size that they have across. Across they keep their places.
TEST_F(LevelPopupShapesTest, TheWinPopupStandsAcrossAnUprightScreenAndKeepsItsPlaceAcross) {
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(nullptr, stack, {}, 240);
    RunSeconds(1.2f);
    Shoot("win_popup_shapes", {{720, 1280}, {1080, 1920}, {1280, 720}, {1680, 720}, {1024, 768}});

    ExpectWhereTheyStoodAcross(popup, "Ribbon", "DragonLeft",
                               {
                                   {kAcross[0], {360, 514, 560, 92}, {180, 190, 260, 260}},
                                   {kAcross[1], {560, 514, 560, 92}, {380, 190, 260, 260}},
                                   {kAcross[2], {540, 771, 840, 138}, {270, 285, 390, 390}},
                                   {kAcross[3], {215.9f, 546.8f, 592.1f, 97.3f}, {25.6f, 204.2f, 274.9f, 274.9f}},
                               });
    for (const Shape shape : kUpright) {
        TurnAndSettle(shape);
        RunSeconds(1.2f);
        const Rect ribbon = Shown(popup, "Ribbon");
        ExpectAcrossTheScreen(popup, ribbon, shape, 0.75f,
                              {"Ribbon", "Star", "Gold", "Continue", "DragonLeft", "DragonRight", "TapAnywhere"});
        for (const char* dragon : {"DragonLeft", "DragonRight"}) {
            const Rect shown = Shown(popup, dragon);
            EXPECT_FALSE(shown.Overlaps(ribbon)) << dragon << " at " << Name(shape);
            EXPECT_FALSE(shown.Overlaps(Shown(popup, "Star"))) << dragon << " at " << Name(shape);
            EXPECT_FALSE(shown.Overlaps(Shown(popup, "Continue"))) << dragon << " at " << Name(shape);
        }
    }
    popup->OnContinue();
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 5));
}

// The booster popup's bar of the player's coins shows only while the popup does: a window over it, such as the shop
// with its own count of coins, showed the coins twice. Once that window closes, the bar is back, in every shape.
TEST_F(LevelPopupShapesTest, TheBoosterPopupsCoinBarHidesWhileAnotherWindowCoversThePopup) {
    const Ref<PopupBuyBoosters> popup = Match3PopupUtils::CreatePopupBuyBoosters(stack);
    popup->Init(stack, nullptr, nullptr, nullptr, Testing::ColourBombOffer(), {});
    RunSeconds(0.8f);
    const std::vector<Ref<ResourceTopBarComponent>> bars = FindObjectsOfType<ResourceTopBarComponent>();
    ASSERT_EQ(bars.size(), 1u);
    const Ref<VelderEntity> bar = bars.front()->Entity();
    EXPECT_TRUE(bar->IsActiveInHierarchy());

    for (const Shape shape : {kAcross[0], kUpright[0], kAcross[3]}) {
        TurnAndSettle(shape);
        const Ref<OpenMatch3InfoPopup> over = Match3PopupUtils::CreateMatch3OpenPopup();
        over->Init(stack);
        RunSeconds(0.8f);
        EXPECT_FALSE(bar->IsActiveInHierarchy()) << "under another window at " << Name(shape);
        over->Close();
        ASSERT_TRUE(RunUntil([&] { return stack->Count() == 1; }, 3));
        RunSeconds(0.5f);
        EXPECT_TRUE(bar->IsActiveInHierarchy()) << "back with its popup at " << Name(shape);
    }
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 3));
    RunFrames(2);
    EXPECT_TRUE(FindObjectsOfType<ResourceTopBarComponent>().empty());
}

} // namespace
