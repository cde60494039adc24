#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;

/// The popup's bar, of either map.
std::string Bar() {
    return Only("ResourceTopBarComponentCore(Clone)/Bar") ? "ResourceTopBarComponentCore(Clone)/Bar"
                                                          : "ResourceTopBarComponent(Clone)/Bar";
}

/// How strongly a widget draws: its colour's opacity with the fades of the groups that it lies in.
float Strength(const Ref<VelderEntity>& widget) {
    const Ref<Graphic> graphic = widget->GetComponent<Graphic>();
    float strength = graphic ? graphic->GetColor().a : 1;
    for (Ref<Transform> part = widget->GetTransform(); part; part = part->Parent()) {
        if (const Ref<CanvasGroup> group = part->Entity()->GetComponent<CanvasGroup>()) {
            strength *= group->alpha;
            if (group->IgnoresParentGroups()) {
                break;
            }
        }
    }
    return strength;
}

class WinToMapJourney : public InProcessJourney,
                        public ::testing::WithParamInterface<std::tuple<std::string, std::pair<int, int>>> {
protected:
    /// Level 2 played to its win on the map and shape of the test, as the win popup offers Continue.
    GameDriver& ToTheWin() {
        const auto& [variant, size] = GetParam();
        windowSize = size;
        GameDriver& game = Start(variant, PastTheTutorials(R"("level": 1,)"));
        game.Tap("Accept");
        EXPECT_TRUE(game.RunUntil([] { return Shows("BattleButton") || Shows("NewsPopup(Clone)/Frame/Close"); }));
        game.Run(1);
        if (Shows("NewsPopup(Clone)/Frame/Close")) {
            game.Tap("NewsPopup(Clone)/Frame/Close");
        }
        game.Tap("BattleButton");
        game.Tap("LevelStartPopup/Play");
        game.Wait("UIAssistant/Top/Bar/Moves");
        game.Autoplay();
        game.Wait("WinPopup/Continue");
        game.Run(1);
        return game;
    }
};

} // namespace

// After Continue on a win the popup's bar of lives, coins, stars and food slides up out of the screen before the
// loading screen comes. "Full" hangs under the lives' counter, lowest of its row, so it was the last of that row to
// leave: for two frames or so it stood alone over the level's empty backdrop. Frame by frame until the loading screen,
// the line under the lives now draws only while some of its counter still shows on the screen.
TEST_P(WinToMapJourney, TheLineUnderTheLivesLeavesWithItsCounter) {
    GameDriver& game = ToTheWin();
    ASSERT_TRUE(Only(Bar() + "/Lives/Countdown")) << ScreenReader::Tree();
    EXPECT_EQ(ScreenReader::TextOf(Only(Bar() + "/Lives/Countdown")), Testing::Said("LID_LIVES_FULL"));
    game.Tap("WinPopup/Continue");

    const float top = static_cast<float>(Screen::Height());
    int framesLeaving = 0;
    for (int frame = 0; frame < 600 && !Shows("LoadingHintsScreen"); ++frame) {
        game.RunFrame();
        const Ref<VelderEntity> lives = Only(Bar() + "/Lives");
        const Ref<VelderEntity> line = Only(Bar() + "/Lives/Countdown");
        if (Shows("LoadingHintsScreen") || !lives || !line) {
            break;
        }
        const Rect counter = OnScreen(lives);
        if (counter.y < top || OnScreen(line).y >= top) {
            continue;
        }
        ++framesLeaving;
        EXPECT_LE(Strength(line), 0.01f) << "\"Full\" at " << Describe(OnScreen(line)) << " with its counter at "
                                         << Describe(counter) << " above the screen, frame " << frame;
    }
    EXPECT_TRUE(Shows("LoadingHintsScreen")) << ScreenReader::Tree();
    EXPECT_GT(framesLeaving, 0) << "no frame showed the line after its counter had left";
    game.Wait("BattleButton");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// After Continue on a win the popup's bar has risen wholly out of the screen in the last frame before the loading
// screen, in which it still moves: upright its second row of counters had still stood 7 to 34 pixels into the
// screen's top there.
TEST_P(WinToMapJourney, TheBarHasLeftTheScreenWhenTheLoadingScreenComes) {
    GameDriver& game = ToTheWin();
    game.Tap("WinPopup/Continue");
    const float top = static_cast<float>(Screen::Height());
    // Each counter as the last frame before the loading screen draws it, the line under the lives apart, which fades
    // out as it leaves.
    std::vector<std::pair<std::string, Rect>> counters;
    for (int frame = 0; frame < 600 && !Shows("LoadingHintsScreen"); ++frame) {
        counters.clear();
        for (const char* counter : {"/Lives/Icon", "/Lives/Label", "/Lives/Plus", "/Coins", "/Stars", "/Food"}) {
            if (const Ref<VelderEntity> shown = Only(Bar() + counter)) {
                counters.emplace_back(counter, Testing::DrawnUiArea(shown));
            }
        }
        game.RunFrame();
    }
    ASSERT_TRUE(Shows("LoadingHintsScreen")) << ScreenReader::Tree();
    EXPECT_EQ(counters.size(), 6U);
    for (const auto& [counter, area] : counters) {
        EXPECT_GE(area.y, top) << counter << " at " << Describe(area) << " in the frame before the loading screen";
    }
    game.Wait("BattleButton");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(BothMapsAcrossAndUpright, WinToMapJourney,
                         ::testing::Values(std::tuple{std::string("narrative"), std::pair{1280, 720}},
                                           std::tuple{std::string("dragons"), std::pair{1080, 2340}},
                                           std::tuple{std::string("dragons"), std::pair{1280, 720}},
                                           std::tuple{std::string("narrative"), std::pair{1080, 2340}},
                                           std::tuple{std::string("narrative"), std::pair{720, 1280}}));
