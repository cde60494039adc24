/*
 * Checks what the tracker is told when coins cut short a breeding and then a hatching. The test
 * breeds two dragons, speeds that up and closes the screen, then opens the hatchery and speeds up
 * the egg there. The fixture narrows the tracker's records to the speed-ups, and the breeding id,
 * read from the player model before and after the breeding starts, shows which moment each record
 * describes.
 */
#include "../hub/hub_fixture.h"

#include "engine/render/screen.h"
#include "framework/backend/tracking/operations.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"

#include <algorithm>

using namespace Velder;
using Side = ScreenControllerBreedingView::SidePosition;
using Tessaro::ServerEvents::ResourceOperation;
namespace TimeUtils = Tessaro::Utils::TimeUtils;

namespace {

class SpeedUpTrackingTest : public Testing::RecordedHubTest {
protected:
    SpeedUpTrackingTest() { Screen::SetResolution(1280, 720); }

    /// The coins that the speed-ups spent, with what the tracker was told about each.
    std::vector<ResourceOperation> SpeedUps() const {
        // Matches on the prefix, so "SpeedUpBreeding" and "SpeedUpHatching" both pass, in the
        // order they were recorded, while records of other categories drop out.
        std::vector<ResourceOperation> spent;
        std::ranges::copy_if(tracker->ResourceOperations, std::back_inserter(spent),
                             [](const ResourceOperation& record) { return record.Category.starts_with("SpeedUp"); });
        return spent;
    }
};

// A breeding started on a screen opened with the slot empty is tracked as the slot stood at the opening: no dragon and
// the breeding before it.
TEST_F(SpeedUpTrackingTest, ASpeedUpIsTrackedWithTheDragonAndBreedingOfTheMomentItsScreenOpened) {
    // The egg of dragon 7 still has 120 seconds to go, so there is a wait left to speed up when
    // the hatchery opens later.
    const Ref<PlayerManager> hub = RecordedHub(R"({"resources": {"c": 500, "f": 50}, "core_islands": [1],
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": )" +
                                               std::to_string(TimeUtils::Timestamp() + 120) + "}}");
    const auto stack = Tessaro::Dependency::Services::Resolve<Tessaro::GUIControl::UIStackController>();
    // Must be read before the breeding starts, because that replaces the id in the model.
    const std::string earlierBreeding = hub->PlayerModel->BreedingGUID;
    const Ref<ScreenControllerBreedingView> breeding = PopupCreationUtils::CreateBreedingScreen();
    breeding->Init(hub, nullptr);
    RunFrames(30);
    // The speed-up button hangs under the front view, which is taken from the top of the stack,
    // not from the controller created above.
    const Ref<ScreenControllerBreedingViewFront> front =
        stack->Top()->Controller.As<ScreenControllerBreedingViewFront>();
    ASSERT_TRUE(front);
    breeding->OnDragonSelected(Side::LEFT, 1);
    breeding->OnDragonSelected(Side::RIGHT, 2);
    RunFrames(5);
    breeding->BreedDragons();
    RunFrames(5);
    // Without a new id the two expectations on ItemId below could not be told apart.
    ASSERT_NE(hub->PlayerModel->BreedingGUID, earlierBreeding);
    front->GetTransform()->Find("Breeding/SpeedUp")->Entity()->GetComponent<SpeedUpButton>()->ClickButton();
    RunFrames(5);
    breeding->CloseScreen();
    RunFrames(5);

    const std::string laterBreeding = hub->PlayerModel->BreedingGUID;
    const Ref<ScreenControllerHatchingView> hatchery = PopupCreationUtils::CreateHatchingScreen();
    hatchery->Init(hub, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(30);
    hatchery->GetTransform()->Find("Screen/Stage/Button")->Entity()->GetComponent<SpeedUpButton>()->ClickButton();
    RunFrames(5);

    const std::vector<ResourceOperation> spent = SpeedUps();
    // Stops on a wrong count, since the lines below index both records.
    ASSERT_EQ(spent.size(), 2u);
    EXPECT_EQ(spent[0].Category, "SpeedUpBreeding");
    // Dragons 1 and 2 were chosen after Init, so neither appears here.
    EXPECT_EQ(spent[0].Subcategory, "0");
    EXPECT_EQ(spent[0].ItemId, earlierBreeding);
    EXPECT_EQ(spent[1].Category, "SpeedUpHatching");
    EXPECT_EQ(spent[1].Subcategory, "7");
    EXPECT_EQ(spent[1].ItemId, laterBreeding);
}

} // namespace
