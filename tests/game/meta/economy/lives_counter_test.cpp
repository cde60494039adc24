#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/lives_player_view.h"
#include "game/meta/lives/lives_manager.h"

#include "../buildings/core_map_fixture.h"

using namespace Velder;

namespace {

class LivesCounterTest : public Testing::CoreMapTest {};

TEST_F(LivesCounterTest, TheCounterSaysFullOnlyOnceItHasCountedUpToTheLastLife) {
    OpenMap(Player(""));
    const Ref<LivesPlayerView> counter = FindObjectOfType<LivesPlayerView>();
    ASSERT_TRUE(counter);
    const Ref<Label> label = counter->GetTransform()->Find("Countdown")->Entity()->GetComponent<Label>();
    hub->LivesManager->ClearLives();
    RunSeconds(2);
    ASSERT_EQ(counter->ShownAmount(), 0);
    EXPECT_NE(label->Text(), "Full");

    hub->LivesManager->BuyFullfill("test", "test");
    RunFrames(2);
    EXPECT_LT(counter->ShownAmount(), LivesManager::kMaxLives);
    EXPECT_NE(label->Text(), "Full");
    RunSeconds(2);
    EXPECT_EQ(counter->ShownAmount(), LivesManager::kMaxLives);
    EXPECT_EQ(label->Text(), "Full");
}

} // namespace
