#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/application.h"
#include "engine/core/maths/color.h"
#include "engine/input/key_code.h"
#include "engine/ui/graphics/image.h"
#include "launcher/driver/screen_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

using namespace Velder;

namespace {

using Testing::InProcessJourney;
using Testing::Only;
namespace fs = std::filesystem;

/// How the player leaves the game a moment after tapping Build, while the camera still flies to the habitat.
struct Leaving {
    const char* name;
    std::function<void(GameDriver&)> leave;
};

class AHabitatBoughtJustBeforeLeaving : public InProcessJourney, public testing::WithParamInterface<Leaving> {
protected:
    /// `ALotusKeeper` with 30 stars, so that a purchase paid twice would show.
    std::string AKeeperWithStars() const {
        const std::string keeper = ALotusKeeper();
        std::string state = Read(keeper);
        state.replace(state.find(R"("s": 3,)"), 7, R"("s": 30,)");
        std::ofstream(keeper) << state;
        return keeper;
    }

    static long Count(const std::string& text, const std::regex& pattern) {
        return std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator());
    }
};

TEST_P(AHabitatBoughtJustBeforeLeaving, IsThereAtTheNextStartPaidOnce) {
    GameDriver& game = Start("dragons", AKeeperWithStars());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(2);
    game.Tap(kUnbuiltWaterHome);
    game.Tap("HabitatBuild/Buy");
    GetParam().leave(game);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    driver.reset();

    const std::string saved = Read(GameDirectory() / "player.json");
    EXPECT_EQ(Count(saved, std::regex(R"("node_id":4,)")), 1) << saved;
    EXPECT_NE(saved.find(R"("s":27)"), std::string::npos) << saved;

    const std::string shown = PlayBefore("wait BattleButton\nrun 3\ntree\n", "--variant dragons");
    EXPECT_TRUE(std::regex_search(shown, std::regex(R"(Stars\n\s*Label "27")"))) << shown;
    EXPECT_NE(shown.find(kBuiltWaterHome), std::string::npos) << shown;
}

// Going to the background while the camera flies to a habitat just bought pays for it before the save, and the game
// comes back to the rest of the purchase: the stars' counter keeps showing what it showed until the stars have flown
// and landed, and only then counts down and flashes, as it does for a purchase that stays in view. It had counted down
// as the game came back, and the stars flew from a counter that no longer held them.
TEST_F(AHabitatBoughtJustBeforeLeaving, ItsStarsCounterHoldsItsFigureUntilTheStarsLand) {
    GameDriver& game = Start("dragons", AKeeperWithStars());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(2);
    const std::regex before(R"(Stars\n\s*Label "30")");
    ASSERT_TRUE(std::regex_search(ScreenReader::Tree("ResourceBar"), before)) << ScreenReader::Tree("ResourceBar");
    const Ref<Image> counter = Only("ResourceBar/Stars")->GetComponent<Image>();
    ASSERT_TRUE(counter);
    const Color own = counter->GetColor();
    game.Tap(kUnbuiltWaterHome);
    game.Tap("HabitatBuild/Buy");
    game.Run(0.5f);
    Application::SetPaused(true);
    game.Run(0.5f);
    Application::SetPaused(false);
    std::string lower;
    bool flashed = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (lower.empty() && !std::regex_search(ScreenReader::Tree("ResourceBar"), before)) {
                lower = ScreenReader::Tree("ResourceBar");
            }
            flashed = flashed || counter->GetColor() != own;
            return Shows(kBuiltWaterHome);
        },
        20));
    EXPECT_EQ(lower, "") << "the counter before the stars landed:\n" << lower;
    EXPECT_FALSE(flashed) << "the counter flashed its drop before the stars landed";
    game.Run(3);
    EXPECT_TRUE(std::regex_search(ScreenReader::Tree("ResourceBar"), std::regex(R"(Stars\n\s*Label "27")")))
        << ScreenReader::Tree("ResourceBar");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    , AHabitatBoughtJustBeforeLeaving,
    testing::Values(Leaving{"ByTheCloseQuestion",
                            [](GameDriver& game) {
                                // The first closes the habitat's menu.
                                game.Press(KeyCode::Escape);
                                game.Press(KeyCode::Escape);
                                game.Tap("SystemDialog/DialogButton0");
                                EXPECT_TRUE(Application::IsQuitRequested());
                            }},
                    Leaving{"ByTheWindowsCloseButton", [](GameDriver&) {}},
                    Leaving{"ToTheBackgroundAndBack",
                            [](GameDriver& game) {
                                game.Run(0.5f);
                                Application::SetPaused(true);
                                game.Run(0.5f);
                                Application::SetPaused(false);
                                // The purchase ends on the map as ever, and pays nothing more.
                                game.Wait(InProcessJourney::kBuiltWaterHome);
                                game.Run(3);
                                EXPECT_NE(ScreenReader::Tree("ResourceBar").find("Label \"27\""), std::string::npos)
                                    << ScreenReader::Tree("ResourceBar");
                            }}),
    [](const testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

} // namespace
