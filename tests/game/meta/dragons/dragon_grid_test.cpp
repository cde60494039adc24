/*
 * Drives the dragons tab of the missions popup in its two map variants and checks what the grid
 * lists, what its cells are called and where a click on a cell leads. Each test opens the popup
 * through the fixture, which builds a hub from one fixed player and runs frames before anything is
 * looked up. Cells are then found by dragon id, and clicks are judged by which view ends on top of
 * the stack.
 */
#include "dragon_hub_test.h"
#include "engine/scene/velder_entity.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/detail/dragon_detail_view_cell_button.h"
#include "game/meta/dragons/detail/dragon_grid_view.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tab = BaseMissionsPopup::MissionTab;

namespace {

// Dragon 2 has no name here, so its cell must fall back on its kind's name, Ripple, while dragon 1
// shows the given one. Owning both is also what makes dragon 7 ready to breed.
constexpr const char* kPlayer = R"({"dragons": [{"id": 1, "level": 2, "feed_step": 0, "name": "Sparky"},
    {"id": 2, "level": 1, "feed_step": 0}], "core_islands": [1]})";

class DragonGridTest : public DragonHubTests::DragonHubTest {
protected:
    // Only the variant "dragons" builds the core popup, whose Init also takes the event
    // dispatcher; any other string gives the narrative one. Both come back as the shared base, so
    // the helpers below serve either.
    Ref<BaseMissionsPopup> OpenDragonsTab(const std::string& variant) {
        const Ref<PlayerManager> hub = Hub(kPlayer, variant);
        Ref<BaseMissionsPopup> popup;
        if (variant == "dragons") {
            const Ref<MissionsCorePopup> core = PopupCreationUtils::CreateMissionsCorePopup();
            core->Init(hub, Services::Resolve<Tessaro::Locale::Localization>(), stack,
                       Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>(), Tab::DRAGONS);
            popup = core;
        } else {
            const Ref<MissionsPopup> narrative = PopupCreationUtils::CreateMissionsPopup();
            narrative->Init(hub, Services::Resolve<Tessaro::Locale::Localization>(), stack, Tab::DRAGONS);
            popup = narrative;
        }
        RunFrames(30);
        return popup;
    }

    static Ref<DragonGridView> Grid(const Ref<BaseMissionsPopup>& popup) {
        return popup->GetComponentInChildren<DragonGridView>();
    }
    // Looks among the grid's content for the button name prefix followed by the id, so dragon 7
    // ends in "7". Gives null when there is no such cell, so assert the result before using it.
    static Ref<VelderEntity> Cell(const Ref<BaseMissionsPopup>& popup, int dragonId) {
        const Ref<Transform> found =
            Grid(popup)->Content()->Find(std::string(MissionDragonCell::kNameButton) + std::to_string(dragonId));
        return found ? found->Entity() : nullptr;
    }
    // Takes the portrait by position, as the first child, so its own name doesn't matter. Nothing
    // on the path is checked for null.
    static std::string Name(const Ref<VelderEntity>& cell) {
        return cell->GetTransform()
            ->Find("Portrait")
            ->Child(0)
            ->Find("Name")
            ->Entity()
            ->GetComponent<Tessaro::GUIControl::ZarnTextPro>()
            ->Text();
    }
};

TEST_F(DragonGridTest, TheDragonsTabListsEveryConfiguredDragonOwnedOnesByTheirGivenNames) {
    const Ref<BaseMissionsPopup> popup = OpenDragonsTab("dragons");
    Shoot("missions_dragons_tab");
    const Ref<DragonGridView> grid = Grid(popup);
    ASSERT_TRUE(grid->Entity()->IsActiveInHierarchy());
    EXPECT_EQ(grid->ItemCount(), 18);
    EXPECT_EQ(grid->Params().Data.front().State, DragonModel::State::Obtained);
    EXPECT_EQ(grid->Params().Data[2].State, DragonModel::State::LockedByIsland) << "Sprout's island is closed";
    EXPECT_EQ(grid->Params().Data[6].State, DragonModel::State::LockedByParents);
    ASSERT_TRUE(Cell(popup, 1));
    EXPECT_EQ(Name(Cell(popup, 1)), "Sparky");
    EXPECT_EQ(Name(Cell(popup, 2)), "Ripple");

    // Indices count from zero, so 17 is the last of the 18 items.
    grid->ScrollTo(17);
    RunFrames(5);
    ASSERT_TRUE(Cell(popup, 18)) << "the three-element dragons at the end show too";
    EXPECT_EQ(Name(Cell(popup, 18)), "Monarch");
}

TEST_F(DragonGridTest, OnTheCoreMapACellOpensItsDragonsDetailsAboveThePopup) {
    const Ref<BaseMissionsPopup> popup = OpenDragonsTab("dragons");
    ASSERT_TRUE(Cell(popup, 7));
    Cell(popup, 7)->GetComponentInChildren<DragonDetailViewCellButton>()->OnClicked();
    RunFrames(10);
    const Ref<DragonDetailView> detail = TopView().As<DragonDetailView>();
    ASSERT_TRUE(detail);
    // The breeding step further down relies on this state: both parents are owned.
    EXPECT_TRUE(detail->GetTransform()->Find("Panel/ReadyToBreed")->Entity()->IsActiveSelf());
    detail->CloseScreen();
    RunFrames(5);
    EXPECT_EQ(TopView(), Ref<Tessaro::GUIControl::UIViewController>(popup));

    // Breeding from the details leaves the missions behind.
    Cell(popup, 7)->GetComponentInChildren<DragonDetailViewCellButton>()->OnClicked();
    RunFrames(10);
    TopView().As<DragonDetailView>()->BreedButton();
    RunFrames(30);
    EXPECT_TRUE(TopView().As<ScreenControllerBreedingViewFront>());
    EXPECT_FALSE(stack->IsStacked<MissionsCorePopup>());
}

TEST_F(DragonGridTest, OnTheNarrativeMapACellOpensNothing) {
    const Ref<BaseMissionsPopup> popup = OpenDragonsTab("narrative");
    ASSERT_TRUE(Cell(popup, 1));
    Cell(popup, 1)->GetComponentInChildren<DragonDetailViewCellButton>()->OnClicked();
    // Gives a details view time to appear, so that the check below can't pass merely by looking
    // too early.
    RunFrames(5);
    EXPECT_EQ(TopView(), Ref<Tessaro::GUIControl::UIViewController>(popup));
}

} // namespace
