/*
 * Opens the breeding screen over a made-up player and checks the parent lists, the list of
 * possible children and the taps on a child. Choices go in through the screen controller and are
 * read back from the front view's hierarchy after a few frames, once the cells have been rebuilt.
 * Open replaces both the hub and the front view held by the fixture, so a test that runs several
 * cases closes each screen before it opens the next.
 */
#include "dragon_hub_test.h"

#include "engine/scene/velder_entity.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/breedingscreen/lists/breeding_result_cell.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_potential_results.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/notifications/notification_in_game_controller.h"

using namespace Velder;
using Side = ScreenControllerBreedingView::SidePosition;

namespace {

/// Ember (1, Fire) and Ripple (2, Water) can have Coral (7, Water and Fire); Tempest (16) has three elements.
std::string Player(int emberLevel, int rippleLevel, bool withCoral = false) {
    // Tempest is always owned, at level 5, so each player has a dragon that the parent lists must
    // leave out. Coral is appended only on request, which turns it from a child still to come into
    // an owned one.
    return R"({"resources": {"c": 500, "f": 50}, "core_islands": [1], "dragons": [)"
           R"({"id": 1, "level": )" +
           std::to_string(emberLevel) + R"(, "feed_step": 0}, {"id": 2, "level": )" + std::to_string(rippleLevel) +
           R"(, "feed_step": 0}, {"id": 16, "level": 5, "feed_step": 0})" +
           (withCoral ? R"(, {"id": 7, "level": 1, "feed_step": 0})" : "") + "]}";
}

class BreedingListsTest : public DragonHubTests::DragonHubTest {
protected:
    // The front view is taken from the top of the view stack, so it can be read only after the
    // frames in which the screen arrives. At and Covered depend on it and must not be used before
    // this call.
    Ref<ScreenControllerBreedingView> Open(const std::string& player, const std::string& core = "dragons") {
        hub = Hub(player, core);
        const Ref<ScreenControllerBreedingView> screen = PopupCreationUtils::CreateBreedingScreen();
        screen->Init(hub, nullptr);
        RunFrames(30);
        front = TopView().As<ScreenControllerBreedingViewFront>();
        return screen;
    }

    // Gives null for a path that does not exist, but Covered uses the result unchecked and so
    // needs a cell that is there.
    Ref<VelderEntity> At(const std::string& path) const {
        const Ref<Transform> found = front->GetTransform()->Find(path);
        return found ? found->Entity() : nullptr;
    }
    bool Covered(const std::string& cell) const { return At("Breeding/" + cell + "/Cover")->IsActiveSelf(); }
    int Toasts() const {
        return FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts")->ChildCount();
    }

    Ref<PlayerManager> hub;
    Ref<ScreenControllerBreedingViewFront> front;
};

TEST_F(BreedingListsTest, OnlyDragonsOfOneOrTwoElementsAreParentsAndAChoiceCoversOnlyItsOwnListsOtherCells) {
    const Ref<ScreenControllerBreedingView> screen = Open(Player(1, 1));
    const auto left = At("Breeding/Left")->GetComponent<ScrollViewBreedingView>();
    EXPECT_EQ(left->ItemCount(), 2) << "Tempest, with three elements, is no parent";
    const std::vector<std::string> cells{
        "Left/Viewport/Content/ParentCell_0_LEFT", "Left/Viewport/Content/ParentCell_1_LEFT",
        "Right/Viewport/Content/ParentCell_0_RIGHT", "Right/Viewport/Content/ParentCell_1_RIGHT"};
    for (const std::string& cell : cells) {
        EXPECT_FALSE(Covered(cell)) << cell << " before any choice";
    }

    // Ember is the first cell of both lists. Choosing it on the left marks that cell and covers
    // its neighbour, while the same dragon's cell on the right stays open.
    screen->OnDragonSelected(Side::LEFT, 1);
    RunFrames(3);
    EXPECT_FALSE(Covered(cells[0]));
    EXPECT_TRUE(At("Breeding/" + cells[0] + "/Selected")->IsActiveSelf());
    EXPECT_TRUE(Covered(cells[1]));
    EXPECT_FALSE(Covered(cells[2]));
    EXPECT_FALSE(Covered(cells[3]));
}

TEST_F(BreedingListsTest, TheChildrensListTakesTheFirstCountOfThemAndStaysAsItIsWhileTheSlotIsInUse) {
    const Ref<ScreenControllerBreedingView> screen = Open(Player(1, 1));
    const auto results = At("Breeding/Results/List")->GetComponent<ScrollViewBreedingPotentialResults>();
    const auto dragons = hub->ConfigModel->Dragons;
    const std::vector children{dragons->GetDragonTypeById(7), dragons->GetDragonTypeById(8)};
    // The list shows the smaller of the count and the number of children given: a count of 5 with
    // two children shows 2, and a count of 0 shows none.
    for (const auto& [count, shown] : {std::pair{2, 2}, {1, 1}, {0, 0}, {5, 2}}) {
        results->RetrieveDataAndUpdate(1, 2, count, children);
        RunFrames(2);
        EXPECT_EQ(results->ItemCount(), shown) << count;
    }

    // Both parents have to be chosen before BreedDragons can fill the slot.
    screen->OnDragonSelected(Side::LEFT, 1);
    screen->OnDragonSelected(Side::RIGHT, 2);
    RunFrames(5);
    screen->BreedDragons();
    RunFrames(2);
    // The size is read after the breeding has begun, so the comparison is with what the list held
    // then, whatever the counts tried above had left in it.
    const int kept = results->ItemCount();
    results->RetrieveDataAndUpdate(1, 2, 2, children);
    RunFrames(2);
    EXPECT_EQ(results->ItemCount(), kept);
}

// The child's portrait shows the level that its parents need while a parent that the player has is below it: the
// left one when it is, else the right one. An owned child shows no level.
TEST_F(BreedingListsTest, AChildsPortraitShowsTheLevelItsParentsNeedWhileOneOfThemFallsShort) {
    // One row per reason: the left parent short, the right parent short, both exactly at the
    // required level, and an owned child whose parents are both short.
    struct Case {
        int ember;
        int ripple;
        bool coralOwned;
        bool levelShown;
    };
    for (const Case c :
         {Case{1, 3, false, true}, Case{3, 1, false, true}, Case{2, 2, false, false}, Case{1, 1, true, false}}) {
        const Ref<ScreenControllerBreedingView> screen = Open(Player(c.ember, c.ripple, c.coralOwned));
        // Set before the choices, because they fill the list that reads it, and again in each
        // case, because Open makes a new hub. With 2 required, levels 1 and 3 fall short on the
        // left, while 2 and 2 are just enough.
        hub->ConfigModel->Dragons->GetDragonTypeById(7)->ParentRequirement = 2;
        screen->OnDragonSelected(Side::LEFT, 1);
        screen->OnDragonSelected(Side::RIGHT, 2);
        RunFrames(5);
        const std::string shape = std::to_string(c.ember) + " and " + std::to_string(c.ripple);
        const auto portraits = At("Breeding/Results/List")->GetComponentsInChildren<DragonPortraitComponent>();
        // Ember and Ripple can have only Coral here, and the check must stop the test if that
        // fails, since the first portrait is used next.
        ASSERT_EQ(portraits.size(), 1u) << shape;
        const Ref<VelderEntity> level = portraits[0]->GetTransform()->Find("Level")->Entity();
        EXPECT_EQ(level->IsActiveSelf(), c.levelShown) << shape;
        if (c.levelShown) {
            // Looks for the digit alone, so the text around the level may change freely.
            EXPECT_NE(level->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text().find('2'), std::string::npos)
                << shape;
        }
        // The closed screen needs a few frames to go, so that the next Open finds its own view on
        // top.
        screen->CloseScreen();
        RunFrames(5);
    }
}

// On the core map a child still to come says, once a second at most, what level its parents need; an owned child, or
// any child on the story map, says nothing.
TEST_F(BreedingListsTest, TappingAChildThatIsStillToComeOnTheCoreMapSaysWhatLevelItsParentsNeed) {
    struct Case {
        const char* core;
        bool coralOwned;
        int toasts;
    };
    // The first row taps twice and expects one message. The other two expect none, each for a
    // single difference: the child is owned, or the map is the story map.
    for (const Case c : {Case{"dragons", false, 1}, Case{"dragons", true, 0}, Case{"narrative", false, 0}}) {
        const Ref<ScreenControllerBreedingView> screen = Open(Player(1, 1, c.coralOwned), c.core);
        screen->OnDragonSelected(Side::LEFT, 1);
        screen->OnDragonSelected(Side::RIGHT, 2);
        RunFrames(5);
        // Messages of an earlier case may still be on show, so only the increase is compared.
        const int before = Toasts();
        const Ref<BreedingPossibleResultButton> child =
            At("Breeding/Results/List")->GetComponentInChildren<BreedingPossibleResultButton>();
        ASSERT_TRUE(child) << c.core;
        // Two taps in the same frame fall within one second, so the second must add nothing.
        child->OnClicked();
        child->OnClicked();
        RunFrames(3);
        EXPECT_EQ(Toasts() - before, c.toasts) << c.core << (c.coralOwned ? ", owned" : "");
        screen->CloseScreen();
        // Time has to pass before the next case: a tap within a second of the last message is
        // silent anyway, which would hide what that case checks.
        RunFrames(120);
    }
}

} // namespace
