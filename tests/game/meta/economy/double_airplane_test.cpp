/*
 * Walks an airplane piece through the conditions of the double airplane pre-booster, changing one
 * at a time: the switch in the player's boosters, a board that exists and refers to those
 * boosters, and a level not opened from the level editor.
 */
#include "../dragons/dragon_hub_test.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/pieces/bombs/airplane.h"
#include "game/match3/session/session_assistant.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/hub/player_manager.h"

using namespace Velder;

namespace {

class DoubleAirplaneTest : public DragonHubTests::DragonHubTest {
protected:
    // The flag is static and would carry over into later tests, so it is cleared here even if a
    // test ends early while it is set.
    ~DoubleAirplaneTest() override { LevelAssistant::fromLevelEditor = false; }
};

TEST_F(DoubleAirplaneTest, TheDoubleAirplanePreBoosterCountsOnlyOnABoardOfTheGameThatHasThePlayersBoosters) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"l": 5}, "level": 10})", "story");
    const Ref<Airplane> airplane = VelderEntity::Create("Airplane")->AddComponent<Airplane>();
    hub->BoostersManager->ActivePreBooster(BoostersManager::BoosterType::DOUBLE_AIRPLANE, true);
    EXPECT_FALSE(airplane->GetDoubleAirplane()) << "no board";

    // The board's entity is spawned inactive and stays so, and the airplane finds it nonetheless.
    const Ref<SessionAssistant> board =
        Spawn("{ active: false, SessionAssistant: {} }")->GetComponent<SessionAssistant>();
    EXPECT_FALSE(airplane->GetDoubleAirplane()) << "a board without the player's boosters";
    // From here the answer is yes; the two steps after it each take one condition away.
    board->BoostersManager = hub->BoostersManager;
    EXPECT_TRUE(airplane->GetDoubleAirplane());
    LevelAssistant::fromLevelEditor = true;
    EXPECT_FALSE(airplane->GetDoubleAirplane()) << "a level opened from the level editor";
    LevelAssistant::fromLevelEditor = false;
    hub->BoostersManager->ActivePreBooster(BoostersManager::BoosterType::DOUBLE_AIRPLANE, false);
    EXPECT_FALSE(airplane->GetDoubleAirplane());
}

} // namespace
