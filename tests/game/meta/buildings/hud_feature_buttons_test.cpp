/*
 * Opens the map from a JSON save, then reads the HUD's buttons by their paths under "Buttons" to
 * check what shows, what the labels say and what a click opens. The first fixture puts those
 * lookups into helpers shared by its tests; the narrative map's tests reach the same kind of nodes
 * through the map manager. State changes come from the save, from managers and models, or from
 * events raised by hand. Some changes are read at once and others only after frames have run, so
 * the RunFrames calls are part of what is being checked. Clicks are calls to the button
 * component's OnClicked, with no pointer input involved.
 */
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/popups/popup_level_start.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_feature_buttons.h"
#include "game/meta/hud/hud_match3_button.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/managers/mission_core_manager.h"
#include "game/meta/missions/mission_events.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/news/news_manager.h"
#include "game/meta/news/news_model.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"

#include "core_map_fixture.h"
#include "support/page_levels.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

class HUDFeatureButtonsTest : public Testing::CoreMapTest {
protected:
    // The path may go on below the button, as in "BreedingButton/Info", which is how the tests
    // reach badges and labels.
    Ref<Transform> Button(const std::string& path) const {
        return Map()->HUDTileMap->GetTransform()->Find("Buttons/" + path);
    }
    // A path that finds nothing counts as not shown. Only the node's own flag is read, so a badge
    // can count as shown while its button is hidden.
    bool Shown(const std::string& path) const {
        const Ref<Transform> button = Button(path);
        return button && button->Entity()->IsActiveSelf();
    }
    // Needs a path that exists and carries a Label, as nothing is checked on the way. A hidden
    // label can still be read.
    std::string Text(const std::string& path) const { return Button(path)->Entity()->GetComponent<Label>()->Text(); }
    // Runs one frame after raising, so callers can check the buttons straight away.
    void Raise(const Tessaro::Any& event) const {
        Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>()->Raise(event);
        RunFramesConst(1);
    }
    // Lets the const helpers run frames. The cast is sound because the test object itself is not
    // const.
    void RunFramesConst(int frames) const { const_cast<HUDFeatureButtonsTest*>(this)->RunFrames(frames); }
    // Counts by the New flag alone, whether or not the mission is done. The badge leaves out
    // finished missions, so the two numbers can differ.
    int NewMissions() const {
        int count = 0;
        for (const auto& mission : Ref<PlayerModel>(hub->PlayerModel)->Missions->Missions()) {
            count += mission->New ? 1 : 0;
        }
        return count;
    }
};

TEST_F(HUDFeatureButtonsTest, OnTheDragonsMapEveryFeatureButtonShowsWithoutATutorial) {
    OpenMap(Player(""));
    for (const char* button : {"MissionsButton", "DragonButton", "BreedingButton", "HatchingButton", "NewsButton"}) {
        EXPECT_TRUE(Shown(button)) << button;
    }
    EXPECT_EQ(Text("DragonButton/Info"), "3 / 18");
    // Nothing breeds or hatches: no text, no badge, and the empty slot invites.
    EXPECT_FALSE(Shown("BreedingButton/Info"));
    EXPECT_FALSE(Shown("BreedingButton/Badge"));
    EXPECT_TRUE(Shown("BreedingButton/Idle"));
    EXPECT_FALSE(Shown("HatchingButton/Info"));
}

// The empty breeding slot's heart pulses at more than its 64 pixels: drawn from the effects' page, it would bring the
// whole page to the device from its finest level, 2.6 MB where its first smaller level holds 0.6 MB.
TEST_F(HUDFeatureButtonsTest, TheBreedingButtonsHeartLeavesTheEffectsPageAtItsSmallerLevel) {
    OffscreenContext::Ensure();
    OpenMap(Player(""));
    ASSERT_TRUE(Shown("BreedingButton/Idle"));
    const Ref<Texture> page = Resources::Load<Sprite>("Effects/ring")->GetTexture();
    Testing::DrawPagesAfresh();
    // The heart changes size as it pulses, so the page is checked after each of twenty frames
    // rather than once.
    for (int frame = 0; frame < 20; ++frame) {
        RunFrames(1);
        Graphics::CaptureFrame();
        EXPECT_TRUE(Testing::HeldBelowItsFinestLevel(*page)) << frame;
    }
}

TEST_F(HUDFeatureButtonsTest, WhileATutorialRunsTheButtonsHideAndTheEndOfFeedingBringsThemBack) {
    OpenMap(PlayerBeforeFeeding(""));
    ASSERT_TRUE(hub->TutorialManager->IsTutorialStarted());
    for (const char* button : {"MissionsButton", "DragonButton", "BreedingButton", "HatchingButton", "NewsButton"}) {
        EXPECT_FALSE(Shown(button)) << button;
    }
    // The play button is the exception: it stays while the tutorial hides the others.
    EXPECT_TRUE(Shown("BattleButton"));
    hub->TutorialManager->CompleteTutorial(kFeedTutorial);
    RunFrames(1);
    for (const char* button : {"MissionsButton", "DragonButton", "BreedingButton", "HatchingButton", "NewsButton"}) {
        EXPECT_TRUE(Shown(button)) << button;
    }
}

TEST_F(HUDFeatureButtonsTest, TheTimersCountDownAndThenSayWhatWaits) {
    // The doubled braces are fmt's escape for literal ones. The times fill the empty pairs in
    // order: hatching ended 5 seconds ago, breeding has 55 seconds to go.
    OpenMap(Player("", fmt::format(R"(, "hatching": {{"dragonHatchingId": 3, "hatchingFinishTimestamp": {}}},
        "breeding": {{"dragonBreedingId": 3, "breedingFinishTimestamp": {}, "dragonBreedingParentLeftId": 1,
                      "dragonBreedingParentRightId": 2}})",
                                   Now() - 5, Now() + 55)));
    RunFrames(1);
    EXPECT_EQ(Text("BreedingButton/Info"), "55s");
    // A running breeding already brings the badge, and fills the slot, so the inviting heart goes.
    EXPECT_TRUE(Shown("BreedingButton/Badge"));
    EXPECT_FALSE(Shown("BreedingButton/Idle"));
    // The egg is ready in the hatchery.
    EXPECT_EQ(Text("HatchingButton/Info"), "Collect");
    EXPECT_TRUE(Shown("HatchingButton/Badge"));
}

TEST_F(HUDFeatureButtonsTest, TheBreedingButtonOpensItsScreenAFrameLaterAndMarksTheResultSeen) {
    OpenMap(Player("", fmt::format(R"(, "breeding": {{"dragonBreedingId": 3, "breedingFinishTimestamp": {},
        "dragonBreedingParentLeftId": 1, "dragonBreedingParentRightId": 2}})",
                                   Now() + 65)));
    const auto stack = Services::Resolve<Tessaro::GUIControl::UIStackController>();
    const auto button = Button("BreedingButton")->Entity()->GetComponent<HUDBreedingButton>();
    button->OnClicked();
    // The click only asks for the screen. It must not be on the stack yet when OnClicked returns.
    EXPECT_FALSE(stack->IsStacked<ScreenControllerBreedingView>());
    RunFrames(2);
    EXPECT_TRUE(stack->IsStacked<ScreenControllerBreedingView>());
    // The badge is worked out again here. Breeding still has about 65 seconds to run, so the badge
    // goes because the screen was opened, not because the timer ended.
    button->RefreshInformation();
    EXPECT_FALSE(Shown("BreedingButton/Badge"));
}

// From the map to either screen and back, every frame that shows is whole: the map with its buttons, or the screen with
// all of its views. The map's buttons go as the screen is pushed, a frame before the screen comes, and the breeding
// ground's front comes a frame after its scene.
TEST_F(HUDFeatureButtonsTest, TheBreedingAndHatcheryButtonsSwapTheWholeMapForTheWholeScreenAndBack) {
    OpenMap(Player(""));
    const auto stack = Services::Resolve<Tessaro::GUIControl::UIStackController>();
    const Ref<VelderEntity> hud = Map()->HUDTileMap->Entity();
    // True when the last node on the stack has the given controller type and each node meant to
    // show is active through all its parents. Nodes not meant to show are passed over, and the
    // empty check must come first because back() needs an element.
    const auto screenIsWhole = [&](const Type& top) {
        const auto& nodes = stack->Stack();
        return !nodes.empty() && &nodes.back()->Controller->GetType() == &top &&
               std::ranges::all_of(nodes, [](const auto& node) {
                   return !node->IsDesiredToShow || node->VelderEntity->IsActiveInHierarchy();
               });
    };
    // A held picture also passes, since what is on display then is not the half-built scene.
    const auto frameShowsWhole = [&](const Type& top) {
        return Graphics::IsPictureHeld() || hud->IsActiveInHierarchy() || screenIsWhole(top);
    };
    const auto close = [&] {
        // Walks a copy, because closing a screen may change the stack during the loop. The
        // breeding screen is closed through its main view, which need not be the top node.
        for (const auto& node : std::vector(stack->Stack())) {
            if (const auto breeding = node->Controller.As<ScreenControllerBreedingView>()) {
                breeding->CloseScreen();
                return;
            }
            if (const auto hatchery = node->Controller.As<ScreenControllerHatchingView>()) {
                hatchery->OnClose();
                return;
            }
        }
    };
    // For breeding the awaited top is the front view, the part that arrives last. Waiting for the
    // main view would end the loop too early.
    const std::pair<const char*, const Type*> screens[] = {
        {"BreedingButton", &TypeOf<ScreenControllerBreedingViewFront>()},
        {"HatchingButton", &TypeOf<ScreenControllerHatchingView>()}};
    for (const auto& [button, top] : screens) {
        SCOPED_TRACE(button);
        Button(button)->Entity()->GetComponent<HUDTimerButton>()->OnClicked();
        // Stops at the first whole frame and gives up after six. The assertion after the loop
        // tells the two endings apart.
        for (int frames = 0; frames < 6 && !screenIsWhole(*top); ++frames) {
            RunFrames(1);
            EXPECT_TRUE(frameShowsWhole(*top)) << frames;
        }
        ASSERT_TRUE(screenIsWhole(*top));
        EXPECT_FALSE(hud->IsActiveInHierarchy());

        close();
        // The same wait in the other direction, now until the HUD is active again.
        for (int frames = 0; frames < 6 && !hud->IsActiveInHierarchy(); ++frames) {
            RunFrames(1);
            EXPECT_TRUE(frameShowsWhole(*top)) << frames;
        }
        ASSERT_TRUE(hud->IsActiveInHierarchy());
        // Gives the return to the map time to finish before the next button is clicked.
        RunFrames(10);
    }
}

// The last mission of all, Glimmer's, is done on the map while it is still new: nothing comes after it to refresh the
// badge, which counted it, and the button must not go on promising a mission to see.
TEST_F(HUDFeatureButtonsTest, TheMissionsBadgeGoesWhenTheNewMissionItCountedIsDone) {
    std::string missions;
    // Missions 101 to 106 are saved as already seen, so the badge's count of 1 below can only come
    // from 107, which the save does not hold.
    for (int id = 101; id <= 106; ++id) {
        missions += fmt::format(R"({}{{"id": {}, "current_step": 1, "pending_progress": false, "new": false}})",
                                missions.empty() ? "" : ", ", id);
    }
    OpenMap(Player("", R"(, "missions": [)" + missions + "]"));
    RunFrames(2);
    ASSERT_TRUE(Shown("MissionsButton/Badge")) << "Glimmer's mission has come";
    EXPECT_EQ(Text("MissionsButton/Badge/Label"), "1");
    // Finishes mission 107 while its New flag has not been cleared by opening the tab.
    Map()->MissionManager->DragonPlaced(12);
    RunFrames(2);
    EXPECT_TRUE(Ref<PlayerModel>(hub->PlayerModel)->Missions->GetMissionById(107)->Completed());
    EXPECT_FALSE(Shown("MissionsButton/Badge"));
}

TEST_F(HUDFeatureButtonsTest, TheMissionsBadgeCountsTheNewMissionsStillToDoUntilTheirTabIsOpened) {
    OpenMap(Player(""));
    const int fresh = NewMissions();
    ASSERT_GT(fresh, 0);
    EXPECT_TRUE(Shown("MissionsButton/Badge"));
    EXPECT_EQ(Text("MissionsButton/Badge/Label"), std::to_string(fresh));

    Raise(MissionsTabOpened{});
    EXPECT_FALSE(Shown("MissionsButton/Badge"));
    // Opening the tab clears the flags in the model, and does not merely hide the badge.
    EXPECT_EQ(NewMissions(), 0);
    // An existing mission is marked new by hand. The event carries no mission and serves to make
    // the badge count again.
    const Ref<MissionModel> added = Ref<PlayerModel>(hub->PlayerModel)->Missions->Missions().front();
    added->New = true;
    Raise(MissionAdded{});
    EXPECT_TRUE(Shown("MissionsButton/Badge"));
    EXPECT_EQ(Text("MissionsButton/Badge/Label"), "1");
    // A new mission that is done already, as one is that asks for a dragon the player has, is not in the list: the
    // badge does not count it.
    added->CurrentStep = added->TypeModel->Steps;
    // The mission is still flagged new, but its step now equals its type's step count, so it is
    // done: NewMissions() would give 1 where the badge counts none.
    Raise(MissionAdded{});
    EXPECT_FALSE(Shown("MissionsButton/Badge"));
}

TEST_F(HUDFeatureButtonsTest, TheNewsBadgeCountsTheUnreadNewsAndHidesAtNone) {
    OpenMap(Player(""));
    EXPECT_FALSE(Shown("NewsButton/Badge"));
    std::vector<Ref<NewsItemModel>> items;
    for (const char* id : {"a", "b", "c"}) {
        items.push_back(Make<NewsItemModel>());
        items.back()->Id = id;
    }
    Services::Resolve<NewsModel>()->Init(items);
    const Ref<NewsManager> news = Services::Resolve<NewsManager>();
    // One of three items is read, leaving 2. No frame runs before the checks, so the badge has to
    // follow the read list at once.
    news->AddReadNewsList({"a"});
    EXPECT_TRUE(Shown("NewsButton/Badge"));
    EXPECT_EQ(Text("NewsButton/Badge/BadgeText"), "2");
    news->AddReadNewsList({"b", "c"});
    EXPECT_FALSE(Shown("NewsButton/Badge"));
    // With nothing unread the badge hides and its label is left at 1, not 0. The text means
    // something only while the badge shows.
    EXPECT_EQ(Text("NewsButton/Badge/BadgeText"), "1");
}

// The play button names the level it starts, and opens that level's start; past the last level it opens nothing and
// says that no level is left.
TEST_F(HUDFeatureButtonsTest, ThePlayButtonStartsTheNextLevelAndPastTheLastSaysNoneIsLeft) {
    OpenMap(Player(""));
    const int last = hub->ConfigModel->PuzzleLevels->Count();
    // Keeps last - 1 at 1 or more for the second tap.
    ASSERT_GT(last, 1);
    const auto stack = Services::Resolve<Tessaro::GUIControl::UIStackController>();
    // Joins the text of all toasts on screen, so the search below does not depend on which one
    // comes first.
    const auto toasts = [] {
        std::string texts;
        for (const Ref<NotificationInGame>& toast : FindObjectsOfType<NotificationInGame>()) {
            texts += toast->GetComponentInChildren<Label>()->Text();
        }
        return texts;
    };
    // Opens the map afresh with the given number of levels done. The label is one higher: with 40
    // levels, a save at 39 shows "40", the last level, and a save at 40 shows "41", which does not
    // exist.
    const auto tap = [&](int level) {
        OpenMap(Player("", fmt::format(R"(, "level": {})", level)));
        EXPECT_EQ(Text("BattleButton/Label"), std::to_string(level + 1));
        Button("BattleButton")->Entity()->GetComponent<HUDMatch3Button>()->OnClicked();
        RunFrames(2);
    };
    const std::string noneLeft =
        Services::Resolve<Tessaro::Locale::Localization>()->Get("LID_MATCH3_NO_MORE_LEVELS_AVAILABLE");
    // An empty text would be found in any string, and the toast check would then pass without a
    // toast.
    ASSERT_FALSE(noneLeft.empty());
    tap(last);
    EXPECT_FALSE(stack->IsStacked<PopupLevelStart>());
    EXPECT_NE(toasts().find(noneLeft), std::string::npos) << toasts();

    tap(last - 1);
    EXPECT_TRUE(stack->IsStacked<PopupLevelStart>());
}

/// The narrative map's HUD, whose feature buttons follow the unlocks.
class NarrativeHUDButtonsTest : public Testing::CoreMapTest {};

TEST_F(NarrativeHUDButtonsTest, ALockedFeaturesButtonHidesUntilItsFeatureUnlocks) {
    OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})");
    const Ref<Transform> news = hub->MapManager->HUDTileMap->GetTransform()->Find("Buttons/NewsButton");
    ASSERT_TRUE(news);
    EXPECT_FALSE(news->Entity()->IsActiveSelf());
    // The events are raised directly, with no change to the saved unlocks, and the button must
    // answer within the call.
    hub->UnlockFeaturesManager->OnUnlockFeature.Raise(FeatureUnlockType::NEWS);
    EXPECT_TRUE(news->Entity()->IsActiveSelf());
    hub->UnlockFeaturesManager->OnResetFeatures.Raise();
    EXPECT_FALSE(news->Entity()->IsActiveSelf());
}

TEST_F(NarrativeHUDButtonsTest, TheMissionsButtonComesWithTheFirstMissionsEndWhileTheDragonsButtonIsAlwaysThere) {
    OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})");
    const Ref<Transform> buttons = hub->MapManager->HUDTileMap->GetTransform()->Find("Buttons");
    // On this map the node named DragonButton is the missions button, and WyrmhallButton carries
    // the dragons count. On the dragons map the count sits under DragonButton.
    const Ref<VelderEntity> missions = buttons->Find("DragonButton")->Entity();
    EXPECT_FALSE(missions->IsActiveSelf());
    EXPECT_TRUE(buttons->Find("WyrmhallButton")->Entity()->IsActiveSelf());
    // The dragons count reads as it does on the dragons map.
    EXPECT_EQ(buttons->Find("WyrmhallButton/Count")->Entity()->GetComponent<Label>()->Text(), "0 / 18");

    hub->UnlockFeaturesManager->OnUnlockFeature.Raise(FeatureUnlockType::MISSION_BUTTON);
    ASSERT_TRUE(missions->IsActiveSelf());
    // The component keeps the dragon name too, yet its click must open the missions popup.
    missions->GetComponent<HUDDragonButton>()->OnClicked();
    RunFrames(2);
    EXPECT_TRUE(Services::Resolve<Tessaro::GUIControl::UIStackController>()->IsStacked<MissionsPopup>());
    // It opens on the missions, not on the dragons.
    EXPECT_TRUE(VelderEntity::Find("mission_button_1"));
    EXPECT_FALSE(VelderEntity::Find("dragon_view_1"));
}

} // namespace
