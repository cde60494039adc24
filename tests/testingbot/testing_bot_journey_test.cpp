#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/events/event_system.h"
#include "framework/ui/eventsystems/tq_standalone_input_module.h"
#include "framework/ui/testingbot/base_testing_bot.h"
#include "framework/ui/testingbot/testable_action_standalone_input_module.h"
#include "launcher/driver/game_driver.h"
#include "launcher/driver/screen_reader.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::TestingBot;

namespace {

/// Clicks what it is told to, one entity at a time.
class JourneyBot final : public BaseTestingBot {};
VELDER_REGISTER(JourneyBot);

/// The game with its UI's input module swapped for the testable one, and a bot on top.
class BotJourney : public ::testing::Test {
protected:
    BotJourney() : driver(LaunchOptions::Parse(LaunchOptions::Program::Playtest, {})) {
        EXPECT_TRUE(driver.RunUntil([] { return static_cast<bool>(EventSystem::Current()); }));
        const Ref<VelderEntity> events = EventSystem::Current()->Entity();
        events->GetComponent<Tessaro::EventSystems::TQStandaloneInputModule>()->SetEnabled(false);
        events->AddComponent<TestableActionStandaloneInputModule>();
        const Ref<VelderEntity> host = VelderEntity::Create("Bot");
        DontDestroyOnLoad(host);
        bot = host->AddComponent<JourneyBot>();
        driver.Run(0.1f);
    }

    /// Waits for the entity and for the bot's click on it to be played out.
    void Click(std::string_view path) {
        const Ref<VelderEntity> target = driver.Wait(path);
        // As a player would, it waits until the entity is uncovered and at rest.
        std::optional<Vector2> point;
        ASSERT_TRUE(driver.RunUntil(
            [&] {
                const std::optional<Vector2> before = std::exchange(point, ScreenReader::TapPoint(target));
                return point && before && Vector2::Distance(*point, *before) < 0.5f;
            },
            10))
            << ScreenReader::DescribeObstacle(target);
        bot->ClickOnUIVelderEntity(target);
        ASSERT_EQ(bot->InputModule()->PendingMouseActions(), 1) << path;
        EXPECT_TRUE(driver.RunUntil([this] {
            return bot->InputModule()->PendingMouseActions() == 0 && !bot->InputModule()->CurrentMouseAction();
        }));
    }

    GameDriver driver;
    Ref<JourneyBot> bot;
};

TEST_F(BotJourney, TheBotClicksFromTheMapIntoALevel) {
    Click("Accept");
    // The map's welcome: each of the mentor's three lines, once it may be tapped away.
    for (int line = 0; line < 3; ++line) {
        Click("TapArea");
    }
    Click("BattleButton");
    Click("LevelStartPopup/Play");
    EXPECT_TRUE(driver.RunUntil([] { return SceneManager::ActiveScene().name == "Game"; }));
    EXPECT_TRUE(driver.Errors().empty()) << driver.Errors().front();
}

} // namespace
