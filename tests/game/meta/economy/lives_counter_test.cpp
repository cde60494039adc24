/*
 * Tests the lives counter of the HUD against the LivesManager behind it. The first test follows
 * the shown number, which trails the real one while it counts up; the second sets the time of the
 * next life directly in the model and checks that both the manager and the label limit the wait.
 */
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/lives_player_view.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/model/player_model.h"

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
    // After two frames the number is still on its way up although the lives are already refilled,
    // so "Full" has to follow the shown amount.
    RunFrames(2);
    EXPECT_LT(counter->ShownAmount(), LivesManager::kMaxLives);
    EXPECT_NE(label->Text(), "Full");
    RunSeconds(2);
    EXPECT_EQ(counter->ShownAmount(), LivesManager::kMaxLives);
    EXPECT_EQ(label->Text(), "Full");
}

TEST_F(LivesCounterTest, ANextLifeSavedFurtherAheadThanOneCooldownIsWaitedForOneCooldownAtMost) {
    using Tessaro::Utils::TimeUtils::FormatTime;
    using Tessaro::Utils::TimeUtils::Timestamp;
    OpenMap(Player(""));
    const Ref<LivesPlayerView> counter = FindObjectOfType<LivesPlayerView>();
    ASSERT_TRUE(counter);
    const Ref<Label> label = counter->GetTransform()->Find("Countdown")->Entity()->GetComponent<Label>();
    const Ref<LivesModel> model = hub->PlayerModel->Lives;
    const std::int64_t cooldown = model->LivesTypeModel->LivesCooldown;
    // Half of the cooldown, the shortest wait below, has to stay well above the 5 seconds of
    // tolerance: 61 / 2 = 30 still leaves a lower bound of 25.
    ASSERT_GT(cooldown, 60);
    hub->LivesManager->ClearLives();

    struct Case {
        const char* what;
        std::int64_t aheadOfNow;
        std::int64_t waitAtMost;
    };
    // With a cooldown of 1800 seconds, for example, the cases lie 7800, 1801 and 900 seconds ahead
    // and must give waits of 1800, 1800 and 900.
    for (const Case& test : {Case{"saved under a clock hours ahead", 4 * cooldown + 600, cooldown},
                             Case{"just over one cooldown", cooldown + 1, cooldown},
                             Case{"within one cooldown, kept as it is", cooldown / 2, cooldown / 2}}) {
        SCOPED_TRACE(test.what);
        // Overwrites the time that the previous case left, so each case stands alone.
        model->TimeStampNextLive = Timestamp() + test.aheadOfNow;
        RunFrames(2);
        const std::int64_t wait = hub->LivesManager->CooldownNextLife();
        EXPECT_LE(wait, test.waitAtMost);
        // Leaves up to 5 seconds for the clock to move on between setting the time and reading the
        // wait.
        EXPECT_GT(wait, test.waitAtMost - 5);
        // Shortening the wait must not hand out a life.
        EXPECT_EQ(hub->LivesManager->LivesAmount(), 0);
        EXPECT_NE(label->Text().find(FormatTime(wait, true)), std::string::npos) << label->Text();
    }
}

} // namespace
