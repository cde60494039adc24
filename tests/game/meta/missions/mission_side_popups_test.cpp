/*
 * Drives the mission popups and the mission list cells as a player would, then checks what they
 * show and what they leave on the popup stack. The popup tests follow one path: create the popup,
 * call `Init` with the inherited `stack`, let frames pass, act, and let frames pass again before
 * counting the stack, since opening and closing may need frames to finish. The cell tests need no
 * stack; they spawn a cell prefab, bind an item model with `UpdateView` and read the child
 * entities by path. The last group runs popups over a real configuration and player, where order,
 * amounts and names come from the config models.
 */
#include "../../gui_test.h"
#include "../dragons/dragon_hub_test.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/resources/resource_type.h"
#include "game/meta/missions/cells/mission_cell.h"
#include "game/meta/missions/cells/mission_core_cell.h"
#include "game/meta/missions/cells/mission_side_cells.h"
#include "game/meta/missions/model/mission_group_type_model.h"
#include "game/meta/missions/popups/dragon_required_mission_popup.h"
#include "game/meta/missions/popups/mission_core_scroll_view.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/missions/popups/popup_island_complete.h"
#include "game/meta/missions/popups/stars_info_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;
using namespace Tessaro::GUIControl;

namespace {

// The popups here run without a player. The group, id 2 with a reward of 500 `c`, is what the
// island popup is opened for, and the two recording fields below it are written by that popup's
// callback.
class MissionSidePopupsTest : public Testing::GuiTest {
protected:
    MissionSidePopupsTest() {
        group = Make<MissionGroupTypeModel>();
        group->Id = 2;
        group->Rewards = Make<ResourcePool>(ResourcePool{{"c", 500}});
    }

    /// Opens the island popup over an empty stack; the callback counts its calls and what the stack held then.
    Ref<PopupIslandComplete> OpenIslandPopup() {
        const Ref<PopupIslandComplete> popup = PopupCreationUtils::CreateIslandCompletePopup();
        // The hub is null, so the popup has to open without one. The lambda captures `this` and
        // writes into the fixture, which means it may run only while the test object lives. It
        // reads `stack->Count()` during the call, because a later look could not tell whether the
        // popup had left before or after the payment.
        popup->Init(nullptr, stack, group, PopupIslandComplete::CompleteCallback::Unowned([this](const auto& paid) {
                        payments.push_back(paid->Id);
                        stackWhenPaid = stack->Count();
                    }));
        RunFrames(30);
        return popup;
    }

    Ref<MissionGroupTypeModel> group;
    std::vector<int> payments;
    // A stack count cannot be negative, so -1 means that the callback has not run; 0 is then a
    // real answer, an empty stack at the time of payment.
    int stackWhenPaid = -1;
};

// Order matters here: the popup must be off the stack by the time the callback runs, so that
// whatever the payment opens does not land on top of a popup that is leaving.
TEST_F(MissionSidePopupsTest, ContinuingLeavesTheStackAndThenPaysOnce) {
    const Ref<PopupIslandComplete> popup = OpenIslandPopup();
    EXPECT_EQ(stack->Count(), 1);
    popup->OnContinue();
    RunFrames(5);
    // Comparing the whole list checks the group's id and the number of calls together: a second
    // payment would give {2, 2} and fail.
    EXPECT_EQ(payments, std::vector<int>{2});
    EXPECT_EQ(stackWhenPaid, 0);
    // The test still holds its `Ref`, yet it reads as false, because the popup itself has been
    // destroyed within the five frames.
    EXPECT_FALSE(popup);
}

// Leaving by the back button must not cost the player the reward, so it has to reach the same
// callback as `OnContinue`.
TEST_F(MissionSidePopupsTest, TheBackButtonPaysTheIslandTooButOnlyOnce) {
    const Ref<PopupIslandComplete> popup = OpenIslandPopup();
    stack->OnSpecialButtonClickedEvent();
    RunFrames(30);
    EXPECT_EQ(payments, std::vector<int>{2});
    EXPECT_EQ(stack->Count(), 0);
    // The stack is empty by now, so this second press finds no popup and must leave the single
    // payment as it was.
    stack->OnSpecialButtonClickedEvent();
    RunFrames(30);
    EXPECT_EQ(payments.size(), 1u);
}

TEST_F(MissionSidePopupsTest, AnIslandsRewardsShowTheirResourcesPictures) {
    const Ref<PopupIslandComplete> popup = OpenIslandPopup();
    const Ref<VelderEntity> cellTemplate = popup->GetTransform()->Find("Frame/Content/RewardCell")->Entity();
    for (const char* key : {"c", "f", "h"}) {
        // A fresh copy for each key keeps a sprite set for `c` from passing as the one for `f` or
        // `h`.
        const Ref<VelderEntity> copy = Instantiate(cellTemplate);
        const Ref<ResourceType> resource = Make<ResourceType>();
        resource->Id = key;
        // The picture is looked up by this name, for example `RES_c`. A missing picture leaves the
        // sprite null, and the key in the failure message tells which one it was.
        resource->ImageResource = std::string("RES_") + key;
        copy->GetComponent<RewardIslandCompleteCell>()->InitResource(resource, 3);
        EXPECT_TRUE(copy->GetTransform()->Find("Icon")->Entity()->GetComponent<Image>()->GetSprite()) << key;
    }
}

TEST_F(MissionSidePopupsTest, TheStarsPopupOpensAndCloses) {
    const Ref<StarsInfoPopup> popup = PopupCreationUtils::CreateStarsInfoPopup();
    popup->Init(stack);
    RunFrames(30);
    EXPECT_EQ(stack->Count(), 1);
    popup->OnClose();
    RunFrames(5);
    EXPECT_EQ(stack->Count(), 0);
}

} // namespace

namespace {

// The list of dragons is empty and there is no localization or hub. `GoToBreedingScreen` must
// still close the popup, and the final count of 0 also shows that no breeding screen was pushed in
// its place.
TEST_F(MissionSidePopupsTest, TheRequiredDragonPopupClosesWithNothingToShow) {
    const auto popup = PopupCreationUtils::CreateDragonRequiredPopup();
    popup->Init({}, {}, stack, {});
    RunFrames(30);
    EXPECT_EQ(stack->Count(), 1);
    popup->GoToBreedingScreen();
    RunFrames(5);
    EXPECT_EQ(stack->Count(), 0);
}

} // namespace

namespace {

// Neither popup gets a hub or localization, so opening and closing must cope with both being
// absent. They share one stack in turn: the count of 1 for the second popup holds only because the
// first has left.
TEST_F(MissionSidePopupsTest, BothMissionsPopupsOpenAndCloseWithoutAPlayer) {
    const Ref<MissionsPopup> story = PopupCreationUtils::CreateMissionsPopup();
    story->Init(nullptr, {}, stack, MissionsPopup::MissionTab::MISSIONS);
    RunFrames(30);
    EXPECT_EQ(stack->Count(), 1);
    // The egg given by a completion closes the popup a second time from inside the first close.
    story->OnClose();
    story->OnClose();
    RunFrames(5);
    EXPECT_EQ(stack->Count(), 0);

    const Ref<MissionsCorePopup> core = PopupCreationUtils::CreateMissionsCorePopup();
    core->Init(nullptr, {}, stack, {}, MissionsCorePopup::MissionTab::DRAGONS);
    RunFrames(30);
    EXPECT_EQ(stack->Count(), 1);
    core->OnCloseButtonPressed();
    RunFrames(5);
    EXPECT_EQ(stack->Count(), 0);
}

// Follows the list through one chain of edits, each step starting from the rows that the last one
// left. After each edit the test compares the data order and, where a cell is in sight, the
// mission bound to it, so a list that updates its data but keeps stale cells fails.
TEST_F(MissionSidePopupsTest, TheCoreListTakesRowsInsertedRemovedOrReplacedAndShowsThemInOrder) {
    const Ref<MissionsCorePopup> core = PopupCreationUtils::CreateMissionsCorePopup();
    core->Init(nullptr, {}, stack, {}, MissionsCorePopup::MissionTab::MISSIONS);
    RunFrames(30);
    const Ref<MissionCoreScrollView> list =
        core->GetTransform()->Find("Frame/Content/List")->Entity()->GetComponent<MissionCoreScrollView>();
    // The lambda and the calls below use `list` directly, so a wrong path or missing component has
    // to stop the test here.
    ASSERT_TRUE(list);
    // The rows differ in nothing but their id, which is enough to follow them through the edits.
    const auto row = [](int id) {
        return MissionCoreCellItemModel(id, "Mission", 0, 0, 1, "", nullptr, nullptr, "", false, false);
    };
    // The missions of the list's rows, in order; each cell in sight shows the mission of its own row.
    const auto rows = [&list] {
        std::vector<int> ids;
        for (int index = 0; index < static_cast<int>(list->Params().Data.size()); ++index) {
            const int id = list->Params().Data[index].Id;
            // A row out of sight has no views holder, so null is accepted; only a holder that
            // exists must carry the id of its row.
            const Ref<MissionCoreCellItemViews> cell = list->GetItemViewsHolderIfVisible(index);
            EXPECT_TRUE(!cell || cell->MissionId() == id) << "row " << index;
            ids.push_back(id);
        }
        return ids;
    };

    list->SetItems({row(101), row(102)});
    RunFrames(2);
    EXPECT_EQ(rows(), (std::vector<int>{101, 102}));
    EXPECT_EQ(list->VisibleItemsCount(), 2);
    // The new rows go in before the one now at index 1: 102 moves from index 1 to index 3, and 101
    // stays at 0.
    list->AddItemsAt(1, {row(105), row(106)});
    RunFrames(2);
    EXPECT_EQ(rows(), (std::vector<int>{101, 105, 106, 102}));
    // The arguments are a start index and a count: two rows from index 0 takes out 101 and 105,
    // which leaves 106 and 102.
    list->RemoveItemFrom(0, 2);
    RunFrames(2);
    EXPECT_EQ(rows(), (std::vector<int>{106, 102}));
    EXPECT_EQ(list->VisibleItemsCount(), 2);
    // Two rows are left, so from index 1 there is just 102 to remove, although five are asked for.
    list->RemoveItemFrom(1, 5);
    RunFrames(2);
    EXPECT_EQ(rows(), (std::vector<int>{106})) << "a count beyond the end removes up to it";
    EXPECT_EQ(list->VisibleItemsCount(), 1);
}

// Compares the title's text key, so the result does not depend on a language. No frames run
// between a tab press and its check, which means the key has to change within the call itself.
TEST_F(MissionSidePopupsTest, TheRibbonNamesTheTabShown) {
    const Ref<MissionsCorePopup> core = PopupCreationUtils::CreateMissionsCorePopup();
    const Ref<Tessaro::GUIControl::TQText> title =
        core->GetTransform()->Find("Frame/Ribbon/Title")->Entity()->GetComponent<Tessaro::GUIControl::TQText>();
    core->Init(nullptr, {}, stack, {}, MissionsCorePopup::MissionTab::DRAGONS);
    RunFrames(30);
    EXPECT_EQ(title->Key, "LID_DRAGONS_TITLE");
    core->OnMissionsButtonPressed();
    EXPECT_EQ(title->Key, "LID_MISSIONS_TITLE");
    core->OnDragonsPressed();
    EXPECT_EQ(title->Key, "LID_DRAGONS_TITLE");
}

// A close must remove the popup that asked for it, not whatever is on top. The missions popup lies
// below the stars popup here, so a plain pop of the top would take the wrong one and still leave a
// count of 1; that is why the top's controller is checked as well.
TEST_F(MissionSidePopupsTest, ClosingTheMissionsPopupLeavesAPopupAboveItInPlace) {
    const Ref<MissionsPopup> missions = PopupCreationUtils::CreateMissionsPopup();
    missions->Init(nullptr, {}, stack, MissionsPopup::MissionTab::MISSIONS);
    RunFrames(30);
    const Ref<StarsInfoPopup> above = PopupCreationUtils::CreateStarsInfoPopup();
    above->Init(stack);
    RunFrames(30);
    missions->OnClose();
    RunFrames(5);
    ASSERT_EQ(stack->Count(), 1);
    EXPECT_EQ(stack->Top()->Controller, above.As<UIViewController>());
}

} // namespace

namespace {

// Gives each test its own `MissionCell` with an empty first argument and a null second one, so the
// cell must bind and draw its state without a player. One frame passes before a test binds a
// model.
class MissionCellTest : public Testing::EngineTest {
protected:
    MissionCellTest() {
        cell = VelderEntityUtils::SpawnPrefabResource<MissionCell>("Missions/MissionCell");
        cell->InitData({}, nullptr);
        RunFrames(1);
    }

    // Counts the step pips in sight. The row's last child is the `Done` entity and not a pip,
    // hence the minus one: four steps make five children and give 4. A hidden row counts as 0,
    // whatever children it still has.
    int Pips() const {
        const Ref<Transform> row = cell->GetTransform()->Find("Steps");
        return row->Entity()->IsActiveSelf() ? row->ChildCount() - 1 : 0;
    }

    /// A done mission's cell hides its button, pops the tick up after the delay, then slides out to the left and, once
    /// there, stands again at its place with its button for the row that it shows next.
    template <class Cell>
    void PlayTheCompletionOfAMission(const char* prefab) {
        const Ref<Cell> played = VelderEntityUtils::SpawnPrefabResource<Cell>(prefab);
        // As wide as a row of the missions' list, which a cell that takes the list's width has only there.
        played->template GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(0, 740);
        played->InitData({}, nullptr);
        RunFrames(1);
        const Ref<VelderEntity> button = played->GetTransform()->Find("Button")->Entity();
        const Ref<VelderEntity> tick = played->GetTransform()->Find("Check")->Entity();
        // Kept to show that the cell returns to the height it had, and not to some fixed position,
        // once the slide is over.
        const float y = played->GetTransform()->LocalPosition().y;

        // The second argument is the delay before the tick. At 0.25 s the button is already gone
        // and the tick is still hidden; at 0.75 s the half second has passed and the tick shows.
        played->ShowCellCompletionCheck(0, 0.5f);
        RunSeconds(0.25f);
        EXPECT_FALSE(button->IsActiveSelf());
        EXPECT_FALSE(tick->IsActiveSelf());
        RunSeconds(0.5f);
        EXPECT_TRUE(tick->IsActiveSelf());

        int finished = 0;
        // The callback must come at the end of the slide and once. After 0.25 s the cell is more
        // than 100 units to the left with `finished` still 0; after 0.75 s the count is 1 and the
        // cell is back at x = 0, ready to be used for another row.
        played->TriggerCompletedAnimation(Callback<>::Unowned([&finished] { ++finished; }));
        RunSeconds(0.25f);
        EXPECT_LT(played->GetTransform()->LocalPosition().x, -100);
        EXPECT_EQ(finished, 0);
        RunSeconds(0.5f);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(played->GetTransform()->LocalPosition().x, 0);
        EXPECT_EQ(played->GetTransform()->LocalPosition().y, y);
        EXPECT_TRUE(button->IsActiveSelf());
        EXPECT_FALSE(tick->IsActiveSelf());
    }

    Ref<MissionCell> cell;
};

// With one of four steps done, only the pip at index 0 has its inner child active; the pips at 1
// to 3 stay empty.
TEST_F(MissionCellTest, StepsShowAsPipsFilledUpToTheStepsDone) {
    MissionCellItemModel model;
    model.Id = 4;
    model.Steps = 4;
    model.Resources = 1;
    cell->UpdateView(model);
    ASSERT_EQ(Pips(), 4);
    const Ref<Transform> row = cell->GetTransform()->Find("Steps");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row->Child(i)->Child(0)->Entity()->IsActiveSelf(), i < 1) << i;
    }
    EXPECT_EQ(row->Child(4)->Entity()->Name(), "Done");
    EXPECT_EQ(cell->Entity()->Name(), "mission_4");
    // Binding renames the button after the mission, so once `UpdateView` has run it is found as
    // `mission_button_4` and no longer under `Button`.
    EXPECT_TRUE(VelderEntity::Find("mission_button_4"));

    // A mission of a single step has no progress worth drawing, so the row is hidden and `Pips`
    // gives 0, even though the same cell showed four pips before.
    model.Steps = 1;
    model.Resources = 0;
    cell->UpdateView(model);
    RunFrames(1);
    EXPECT_EQ(Pips(), 0);
}

TEST_F(MissionCellTest, ABuildingAloneLeavesTheStarCostShown) {
    // Both transforms are fetched before `UpdateView`, because binding renames `Button` and these
    // paths would then find nothing. The references stay good through the renaming.
    const Ref<Transform> action = cell->GetTransform()->Find("Button/Action");
    const Ref<Transform> stars = cell->GetTransform()->Find("Button/Stars");
    MissionCellItemModel model;
    model.Id = 101;
    model.Steps = 1;
    // The model names a building but leaves `MissingRequirement` unset, so nothing stands in the
    // way and the button keeps its star cost instead of an action label.
    model.BuildingTypeRequirement = "3";
    cell->UpdateView(model);
    EXPECT_FALSE(action->Entity()->IsActiveSelf());
    EXPECT_TRUE(stars->Entity()->IsActiveSelf());
}

// The grey look is a material on the portrait, so its presence is what is tested. The labels come
// out as their text keys here, which is why keys are expected and not words.
TEST_F(MissionCellTest, ARequiredDragonNotOwnedShowsGreyWithTheBreedLabelInPlaceOfTheStars) {
    const Ref<DragonTypeModel> coral = Make<DragonTypeModel>();
    coral->Id = 7;
    coral->AssetNamePortrait = "coral";
    MissionCellItemModel model;
    model.Id = 2;
    model.Steps = 2;
    model.DragonTypeModelRequirement = coral;
    model.MissingRequirement = true;
    cell->UpdateView(model);

    const Ref<Transform> dragon = cell->GetTransform()->Find("Dragon");
    const Ref<Image> portrait = dragon->Find("Portrait")->Entity()->GetComponent<Image>();
    EXPECT_TRUE(dragon->Entity()->IsActiveSelf());
    EXPECT_TRUE(portrait->GetMaterial());
    EXPECT_EQ(dragon->Find("Caption")->Entity()->GetComponent<ZarnTextPro>()->Text(), "LID_MISSION_REQUIRES_DRAGON");
    EXPECT_EQ(cell->GetTransform()->Find("mission_button_2/Action")->Entity()->GetComponent<ZarnTextPro>()->Text(),
              "LID_MISSION_BUTTON_BREED_STATE");
    EXPECT_FALSE(cell->GetTransform()->Find("mission_button_2/Stars")->Entity()->IsActiveSelf());

    // Bound again to a mission that asks for nothing, the portrait loses the grey with the block.
    cell->UpdateView(MissionCellItemModel{.Id = 3, .Steps = 1});
    EXPECT_FALSE(portrait->GetMaterial());
    EXPECT_FALSE(dragon->Entity()->IsActiveSelf());
}

// Binds one cell twice, first to a plain mission and then to one that is new and lacks its
// building, to show that the second binding turns on both the action label and the ribbon.
TEST_F(MissionCellTest, TheCoreCellSaysWhatToDoFirstAndMarksNewMissions) {
    const Ref<MissionCoreCell> core =
        VelderEntityUtils::SpawnPrefabResource<MissionCoreCell>("Missions/MissionCoreCell");
    core->InitData({}, nullptr);
    RunFrames(1);
    const Ref<Transform> action = core->GetTransform()->Find("Button/Action");
    const Ref<Transform> ribbon = core->GetTransform()->Find("Ribbon");
    MissionCoreCellItemModel model(101, "Mend the well", 0, 0, 1, "", nullptr, nullptr, "", false, false);
    core->UpdateView(model);
    EXPECT_FALSE(action->Entity()->IsActiveSelf());
    EXPECT_FALSE(ribbon->Entity()->IsActiveSelf());
    EXPECT_EQ(core->Entity()->Name(), "mission_101");
    EXPECT_TRUE(VelderEntity::Find("mission_button_101"));

    model.BuildingTypeRequirement = "3";
    model.MissingRequirement = true;
    model.New = true;
    core->UpdateView(model);
    EXPECT_TRUE(action->Entity()->IsActiveSelf());
    EXPECT_EQ(action->Entity()->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text(),
              "LID_MISSION_RESTORE_BUILDING");
    EXPECT_TRUE(ribbon->Entity()->IsActiveSelf());
    EXPECT_EQ(ribbon->Find("Label")->Entity()->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text(),
              "LID_MISSION_NEW");

    int pressed = 0;
    core->OnButtonPressed = Callback<int>::Unowned([&pressed](int id) { pressed = id; });
    core->GetTransform()
        ->Find("mission_button_101")
        ->Entity()
        ->GetComponent<ScrollViewMissionCoreCellButton>()
        ->OnClick();
    // The press is not passed on within the click: `pressed` is still 0 right after it and becomes
    // 101 when two frames have run. Code that clicks and reads the result in the same frame would
    // miss it.
    EXPECT_EQ(pressed, 0);
    RunFrames(2);
    EXPECT_EQ(pressed, 101);
}

// The two cell types share the helper through a template, which relies just on their having the
// same method names and the same `Button` and `Check` children.
TEST_F(MissionCellTest, BothCellsTickADoneMissionThenSlideOutAndComeBackForTheNextRow) {
    PlayTheCompletionOfAMission<MissionCell>("Missions/MissionCell");
    PlayTheCompletionOfAMission<MissionCoreCell>("Missions/MissionCoreCell");
}

} // namespace

namespace {

/// The side popups over the shipped configuration and a player of the story map.
class MissionSidePopupsHubTest : public DragonHubTests::DragonHubTest {};

TEST_F(MissionSidePopupsHubTest, AnIslandsRewardsShowInThePoolsOrderWithAnAmountOrATimedItemsDuration) {
    const Ref<PlayerManager> hub = Hub("{}", "story");
    // The configuration's first timed item, whose id the pool holds as its amount.
    const auto& timedItems = *Ref<ConfigModel>(hub->ConfigModel)->SemidurableItemCollectionTypeModel;
    // Dereferencing `begin()` of an empty collection is undefined, so a configuration without
    // timed items must stop the test before the next line.
    ASSERT_NE(timedItems.begin(), timedItems.end());
    const auto& [timedId, timed] = *timedItems.begin();
    const auto group = Make<MissionGroupTypeModel>();
    // The two entries are read differently: under `c` the number is an amount and shows as `x500`,
    // while under `sd` it is an item's id and must show that item's duration, never the id.
    group->Rewards = Make<ResourcePool>(ResourcePool{{"c", 500}, {"sd", timedId}});
    const Ref<PopupIslandComplete> popup = PopupCreationUtils::CreateIslandCompletePopup();
    popup->Init(hub, stack, group, {});
    RunFrames(5);

    const Ref<Transform> row = popup->GetTransform()->Find("Frame/Content/Rewards");
    ASSERT_EQ(row->ChildCount(), 2);
    const auto shown = [&](int index, const char* part) {
        return row->Child(index)->Find(part)->Entity()->IsActiveSelf();
    };
    const auto amount = [&](int index) {
        return row->Child(index)->Find("Amount")->Entity()->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text();
    };
    EXPECT_EQ(amount(0), "x500");
    EXPECT_FALSE(shown(0, "Infinite"));
    // The expected text is built from the configured duration by `FormatTime`, so the test keeps
    // working when that duration is changed.
    EXPECT_EQ(amount(1), Tessaro::Utils::TimeUtils::FormatTime(static_cast<float>(timed->CooldownSemidurable), false));
    EXPECT_TRUE(shown(1, "Infinite"));
    for (int index = 0; index < 2; ++index) {
        EXPECT_TRUE(row->Child(index)->Find("Icon")->Entity()->GetComponent<Image>()->GetSprite()) << index;
    }
}

// The ids are given as 7, then 3, so a popup that sorted them by id would show 3 first and fail.
TEST_F(MissionSidePopupsHubTest, TheRequiredDragonPopupShowsTheDragonsInTheGivenOrderAndLeadsToTheFirst) {
    // The second dragon's egg is in the hatchery: the way leads to breeding the first all the same.
    const Ref<PlayerManager> hub =
        Hub(R"({"hatching": {"dragonHatchingId": 3, "hatchingFinishTimestamp": 1000}})", "story");
    const Ref<DragonsTypeModel> dragons = Ref<ConfigModel>(hub->ConfigModel)->Dragons;
    ASSERT_TRUE(dragons->GetDragonTypeById(7) && dragons->GetDragonTypeById(3));
    const Ref<DragonRequiredMissionPopup> popup = PopupCreationUtils::CreateDragonRequiredPopup();
    popup->Init({7, 3}, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>(), stack, hub);
    RunFrames(5);

    const Ref<Transform> grid = popup->GetTransform()->Find("Frame/Content/Dragons");
    ASSERT_EQ(grid->ChildCount(), 2);
    // Each pair is a place in the grid and the dragon expected there: place 0 holds dragon 7 and
    // place 1 holds dragon 3.
    for (const auto& [index, id] : {std::pair{0, 7}, {1, 3}}) {
        EXPECT_EQ(grid->Child(index)->Find("Name")->Entity()->GetComponent<TQText>()->Text(),
                  ZarnTextUtils::GetDefaultDragonName(dragons->GetDragonTypeById(id)))
            << id;
    }
    popup->GoToBreedingScreen();
    RunFrames(30);
    EXPECT_TRUE(TopView().As<ScreenControllerBreedingViewFront>());
}

} // namespace
