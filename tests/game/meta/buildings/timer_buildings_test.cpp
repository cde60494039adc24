/*
 * Checks how the hatchery and the breeding building follow their two timers: the egg sprite, the
 * tooltips, the response to taps, and finish times that lie too far ahead when a save is loaded.
 * Tests build a player save as JSON, open the map on it through the fixture, then tap buildings or
 * raise events and look at the entities, the screen stack and the player model. Changes are given
 * a frame or two to arrive before they are checked. A map has to be open before an entity is
 * looked up or the hub's models are read.
 */
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breeding/breeding_model.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_model.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/tooltips/breeding_tooltip_controller.h"
#include "game/meta/dragons/tooltips/hatching_tooltip_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/breeding_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/buildings/hatching_building.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurable_item_model.h"
#include "game/meta/tutorials/tutorial_events.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include "core_map_fixture.h"

#include <fmt/core.h>

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
namespace Extension = Tessaro::Base::VelderEntityExtension;

namespace {

class TimerBuildingsTest : public Testing::CoreMapTest {
protected:
    /// An egg of dragon 3 in the hatchery, and another on its way in the breeding building.
    void OpenMapWithTimers() {
        // In the format string doubled braces are literal JSON braces, and each single pair takes
        // the next timestamp: hatching ends 600 seconds ahead, breeding 65. Both lie beyond the 60
        // seconds that the last test accepts as the longest wait for this dragon, so neither timer
        // can run out during the few frames a test takes.
        OpenMap(Player("", fmt::format(R"(, "hatching": {{"dragonHatchingId": 3, "hatchingFinishTimestamp": {}}},
            "breeding": {{"dragonBreedingId": 3, "breedingFinishTimestamp": {}, "dragonBreedingParentLeftId": 1,
                          "dragonBreedingParentRightId": 2}})",
                                       Now() + 600, Now() + 65)));
    }
    /// The same timers, on a second level where the feeding lesson is still to come.
    static std::string TimersBeforeFeeding() {
        // The save must carry both running timers as well as a pending lesson. Without the timers,
        // missing tooltips would prove nothing about the lesson.
        std::string player = Player("", fmt::format(R"(, "level": 2, "hatching": {{"dragonHatchingId": 3,
            "hatchingFinishTimestamp": {}}}, "breeding": {{"dragonBreedingId": 3, "breedingFinishTimestamp": {},
            "dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2}})",
                                                    Now() + 600, Now() + 65));
        // This text must match what Player writes, character for character. If it does not, find
        // gives npos and replace throws std::out_of_range, so the test stops instead of quietly
        // running with no lesson pending.
        const std::string done = R"("tutorialsCompleted": [20, 21, 22])";
        player.replace(player.find(done), done.size(), R"("tutorialsCompleted": [21, 22])");
        return player;
    }
    static Ref<VelderEntity> Find(const std::string& name) { return VelderEntity::Find(name); }
    Ref<UIStackController> Stack() const { return Services::Resolve<UIStackController>(); }
};

TEST_F(TimerBuildingsTest, TimersRunningAtTheStartShowTheEggAndTheirTooltips) {
    OpenMapWithTimers();
    // The hatchery and the egg are looked up once and kept, because the same two entities are
    // checked again after the egg is collected.
    const Ref<VelderEntity> hatchery = Find("i01_Hatchery");
    const Ref<VelderEntity> egg = Find("i01_Hatchery/Egg");
    // A fatal check, since the lines below go through the egg.
    ASSERT_TRUE(egg);
    EXPECT_TRUE(egg->IsActiveSelf());
    EXPECT_TRUE(egg->GetComponent<SpriteRenderer>()->GetSprite());
    // The tooltip controller may sit at any depth beneath its building, so the search covers the
    // children and not one fixed path.
    EXPECT_TRUE(hatchery->GetComponentInChildren<HatchingTooltipController>());
    EXPECT_TRUE(Find("i01_Breeding")->GetComponentInChildren<BreedingTooltipController>());

    // Once the egg is collected the hatchery is bare again.
    Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>()->Raise(HatchingCollectedEvent{3});
    // The outcome is read a frame after the event, which leaves the map time to take the tooltip
    // away.
    RunFrames(1);
    EXPECT_FALSE(egg->IsActiveSelf());
    EXPECT_FALSE(hatchery->GetComponentInChildren<HatchingTooltipController>());
}

// A lesson keeps the map clear of timer tooltips: none while it runs, back when the feeding lesson ends, gone again
// when the next lesson starts, and only the feeding lesson's end brings them back.
TEST_F(TimerBuildingsTest, LessonsHideTheTimerTooltipsAndTheFeedingLessonsEndBringsThemBack) {
    OpenMap(TimersBeforeFeeding());
    const Ref<TutorialManager> tutorials = hub->TutorialManager;
    // If no lesson ran at the start, the missing tooltips below would have another cause, so the
    // test ends here.
    ASSERT_TRUE(tutorials->IsTutorialStarted());
    const Ref<VelderEntity> hatchery = Find("i01_Hatchery");
    const Ref<VelderEntity> breeding = Find("i01_Breeding");
    // Gives the hatching tooltip first and the breeding tooltip second. It searches again on each
    // call, because the controllers come and go while the two buildings stay.
    const auto tooltips = [&] {
        return std::pair{static_cast<bool>(hatchery->GetComponentInChildren<HatchingTooltipController>()),
                         static_cast<bool>(breeding->GetComponentInChildren<BreedingTooltipController>())};
    };
    EXPECT_TRUE(Find("i01_Hatchery/Egg")->IsActiveSelf()) << "the egg itself is on the hatchery";
    EXPECT_EQ(tooltips(), std::pair(false, false));

    // The feeding lesson is ended through the manager here, which must bring both tooltips back.
    // The later steps raise the start and finish events directly and do not run a second lesson.
    tutorials->CompleteTutorial(kFeedTutorial);
    RunFrames(1);
    ASSERT_FALSE(tutorials->IsTutorialStarted());
    EXPECT_EQ(tooltips(), std::pair(true, true));

    const auto events = Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>();
    events->Raise(TutorialStartedEvent{"Next_tutorial"});
    RunFrames(1);
    EXPECT_EQ(tooltips(), std::pair(false, false));
    // The counter-case: a finish event with another lesson's name must leave the tooltips hidden,
    // so the name in the event matters and not just its type.
    events->Raise(TutorialFinishedEvent{"Next_tutorial"});
    RunFrames(1);
    EXPECT_EQ(tooltips(), std::pair(false, false));
    // The feeding lesson was already completed above. Its finish event alone is enough to bring
    // the tooltips back a second time.
    events->Raise(TutorialFinishedEvent{kFeedTutorial});
    RunFrames(1);
    EXPECT_EQ(tooltips(), std::pair(true, true));
}

TEST_F(TimerBuildingsTest, EmptyTimersShowNoEggAndNoTooltip) {
    OpenMap(Player(""));
    // The egg entity is expected to be there but switched off. An empty hatchery hides its egg and
    // does not lack one.
    EXPECT_FALSE(Extension::GetChildRecursive(Find("i01_Hatchery"), "Egg")->IsActiveSelf());
    EXPECT_FALSE(Find("i01_Hatchery")->GetComponentInChildren<HatchingTooltipController>());
    EXPECT_FALSE(Find("i01_Breeding")->GetComponentInChildren<BreedingTooltipController>());
}

TEST_F(TimerBuildingsTest, WhileADragonsHomeIsPickedTheHatcheryAndBreedingBuildingIgnoreTaps) {
    OpenMapWithTimers();
    const auto hatchery = Find("i01_Hatchery")->GetComponent<HatchingBuilding>();
    const auto breeding = Find("i01_Breeding")->GetComponent<BreedingBuilding>();
    // Puts the map into the mode in which a building is being chosen. It lasts until
    // ResetPlacementMode is called further down.
    Map()->BuildingsManager->PrepareSelectionBuildings({1}, {});
    hatchery->OnClicked();
    breeding->OnClicked();
    // A screen that did open would need time to reach the stack, so two frames pass before its
    // absence counts as proof.
    RunFrames(2);
    EXPECT_FALSE(Stack()->IsStacked<ScreenControllerHatchingView>());
    EXPECT_FALSE(Stack()->IsStacked<ScreenControllerBreedingView>());
    // The flag must stay unset too: an ignored tap has no side effect, not merely no screen.
    EXPECT_FALSE(hub->PlayerModel->Hatching->BatchShown);

    // The same tap on the same hatchery now works, which shows that the mode was what held it
    // back. The breeding building's normal response is covered by the next test.
    Map()->BuildingsManager->ResetPlacementMode();
    hatchery->OnClicked();
    RunFrames(2);
    EXPECT_TRUE(Stack()->IsStacked<ScreenControllerHatchingView>());
    EXPECT_TRUE(hub->PlayerModel->Hatching->BatchShown);
}

TEST_F(TimerBuildingsTest, TheBreedingBuildingOpensItsScreenOnlyOnce) {
    OpenMapWithTimers();
    const auto breeding = Find("i01_Breeding")->GetComponent<BreedingBuilding>();
    breeding->OnClicked();
    RunFrames(2);
    EXPECT_TRUE(Stack()->IsStacked<ScreenControllerBreedingView>());
    EXPECT_TRUE(hub->PlayerModel->Breeding->BatchShown);
    // A second tap while the screen is open changes nothing, not even the badge.
    hub->PlayerModel->Breeding->ResetBatch();
    // The first tap had set the flag and it has just been cleared, so if this tap were handled as
    // a new opening, the flag would be set again and the check below would fail.
    breeding->OnClicked();
    RunFrames(2);
    EXPECT_FALSE(hub->PlayerModel->Breeding->BatchShown);
}

} // namespace

// A time saved under another clock, or seen after the device's clock went back a year, waits no longer than its own
// length: the egg its hatching time, the breeding its child's, a habitat produces again from now and a timed item
// runs out within its cap. One within its length keeps it.
TEST_F(TimerBuildingsTest, TimesFarAheadOfTheClockWaitNoLongerThanTheirOwnLength) {
    constexpr long long AYear = 365LL * 24 * 3600;
    // One value is above both caps and one below. A year ahead must come down to 60 seconds for
    // the egg and the breeding and to 86400 for the timed item, while 20 seconds must stay 20 for
    // all three.
    for (const long long ahead : {AYear, 20LL}) {
        // Adds the current offset to failure messages, as both passes run the same checks.
        SCOPED_TRACE(ahead);
        // The indexed placeholder {0} puts one timestamp into all three entries, and the building
        // record receives the same time as its last argument.
        OpenMap(Player(Record(1, 10, 1, Now() + ahead),
                       fmt::format(R"(, "hatching": {{"dragonHatchingId": 3, "hatchingFinishTimestamp": {0}}},
            "breeding": {{"dragonBreedingId": 3, "breedingFinishTimestamp": {0}, "dragonBreedingParentLeftId": 1,
                          "dragonBreedingParentRightId": 2}}, "semidurable_items": [{{"id": 1, "timestamp": {0}}}])",
                                   Now() + ahead)));
        // Read after OpenMap in each pass, because every pass loads its own save.
        const Ref<PlayerModel> player = hub->PlayerModel;
        const long long longest = std::min(ahead, 60LL);
        // The two checks form a window of five seconds that allows for loading. A time capped at T
        // + 60 and checked at T + 2 must be at most T + 62 and more than T + 57, which holds; a
        // load that took five seconds or longer would fail the lower bound.
        EXPECT_LE(player->Hatching->TimestampFinishHatching, Now() + longest);
        EXPECT_GT(player->Hatching->TimestampFinishHatching, Now() + longest - 5);
        EXPECT_EQ(player->Hatching->HatchingState(), HatchingModel::HatchingStateEnum::HATCHING);
        EXPECT_LE(player->Breeding->TimestampFinishBreeding, Now() + longest);
        EXPECT_GT(player->Breeding->TimestampFinishBreeding, Now() + longest - 5);
        // This time has no allowance, even in the 20-second pass: a last collection cannot lie in
        // the future, so either offset must be brought back to the present.
        const long long collected = player->Buildings->GetBuildingByNodeId(1)->TimestampLastResourceCollection;
        EXPECT_LE(collected, Now());
        EXPECT_GT(collected, Now() - 5);
        const Ref<SemidurableItemModel> unlimitedLives = player->SemidurableItemCollection->SemidurableItems.GetOr("l");
        ASSERT_TRUE(unlimitedLives);
        // The timed item has its own cap of 86400 seconds, one day, so the 60-second limit above
        // does not apply to it.
        EXPECT_LE(unlimitedLives->TimestampFinish, Now() + std::min(ahead, 86400LL));
        EXPECT_GT(unlimitedLives->TimestampFinish, Now() + std::min(ahead, 86400LL) - 5);
    }
}
