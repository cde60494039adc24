/*
 * Runs a breeding through the hub's managers and checks which icon and text the badge over the
 * cave shows at each stage. The fixture sets up a hub with two dragons, a camera and a cave; a
 * test starts a breeding, calls Badge() to make and bind the tooltip, then runs frames before
 * reading the entity tree. The breeding has to start first, because the badge's portrait is taken
 * from the dragon being bred.
 */
#include "dragon_hub_test.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/tooltips/breeding_tooltip_controller.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/model/config_model.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;
using Stage = BreedingModel::BreedingStateEnum;

namespace {

constexpr const char* kPlayer = R"({"dragons": [{"id": 1, "level": 1, "feed_step": 0},
    {"id": 2, "level": 1, "feed_step": 0}], "core_islands": [1]})";

/// The badge over a breeding cave, as the cave makes it, seen by a camera in front of the cave.
class BreedingTooltipTest : public DragonHubTests::DragonHubTest {
protected:
    BreedingTooltipTest() {
        hub = Hub(kPlayer);
        Spawn("position: [0, 3.4, -12]\nCamera: { fieldOfView: 40, backgroundColor: \"#a5defc\" }");
        cave = Spawn("SpriteRenderer: { sprite: Buildings/breeding_cave }");
    }

    // Makes the badge as a child of the cave, gives it its portrait, ready text and tap callback,
    // and only then binds it to the breeding manager. UpdateState is called just this once: the
    // first test later sees hearts give way to the egg without another call, so the bound badge
    // has to follow the manager by itself.
    Ref<BreedingTooltipController> Badge() {
        const Ref<VelderEntity> badge =
            Velder::Instantiate(Resources::Load<VelderEntity>("GUI_TooltipBreeding_Core"), cave->GetTransform(), false);
        const Ref<BreedingTooltipController> tooltip = badge->GetComponent<BreedingTooltipController>();
        const Ref<DragonTypeModel> bred =
            hub->ConfigModel->Dragons->GetDragonTypeById(hub->BreedingManager->BreedingDragonId());
        tooltip->Init(DragonUIUtils::CreateEggDragonPortrait(bred), ZarnTextUtils::GetText("LID_HATCH_TOOLTIP"),
                      Callback<>::Unowned([this] { ++taps; }));
        tooltip->UpdateState(hub->BreedingManager);
        return tooltip;
    }

    // Reads the entity's own active flag, so a child of an inactive parent can still count as
    // shown. The path must exist, since the result of Find is used directly.
    static bool Shown(const Ref<BreedingTooltipController>& badge, const char* path) {
        return badge->GetTransform()->Find(path)->Entity()->IsActiveSelf();
    }
    static std::string Text(const Ref<BreedingTooltipController>& badge) {
        return badge->GetTransform()->Find("Shown/Label")->Entity()->GetComponent<Label>()->Text();
    }

    Ref<PlayerManager> hub;
    Ref<VelderEntity> cave;
    int taps = 0;
};

TEST_F(BreedingTooltipTest, WhileBreedingItShowsHeartsAndTheTimeLeftThenTheEggAndTheReadyWord) {
    ASSERT_TRUE(hub->BreedingManager->DoBreeding(1, 2));
    const Ref<BreedingTooltipController> badge = Badge();
    RunFrames(3);
    Shoot("breeding_tooltip_running");
    EXPECT_TRUE(Shown(badge, "Shown/Bubble/Hearts"));
    EXPECT_FALSE(Shown(badge, "Shown/Bubble/Egg"));
    // "Egg ready!" has no letter s, so finding one tells the running time from the ready word.
    EXPECT_NE(Text(badge).find('s'), std::string::npos) << Text(badge);

    hub->BreedingManager->SpeedUpBreeding();
    RunFrames(3);
    Shoot("breeding_tooltip_ready");
    EXPECT_EQ(hub->BreedingManager->BreedingState(), Stage::PENDING_TO_COLLECT);
    EXPECT_FALSE(Shown(badge, "Shown/Bubble/Hearts"));
    EXPECT_TRUE(Shown(badge, "Shown/Bubble/Egg"));
    EXPECT_EQ(Text(badge), "Egg ready!");

    badge->OnTooltipClicked();
    EXPECT_EQ(taps, 1);
}

TEST_F(BreedingTooltipTest, ABadgeMadeWhileTheEggWaitsForTheHatcheryKeepsItsHeartsWithTheReadyWord) {
    ASSERT_TRUE(hub->BreedingManager->DoBreeding(1, 2));
    // Hatching dragon 2 fills the hatchery, so the bred egg has nowhere to go when its time is up
    // and the breeding stops in the waiting stage instead of PENDING_TO_COLLECT.
    hub->HatchingManager->StartHatch(2, false);
    hub->BreedingManager->SpeedUpBreeding();
    RunFrames(1);
    ASSERT_EQ(hub->BreedingManager->BreedingState(), Stage::BREEDING_WAITING_HATCH_EMPTY);
    const Ref<BreedingTooltipController> badge = Badge();
    RunFrames(2);
    EXPECT_TRUE(Shown(badge, "Shown/Bubble/Hearts"));
    EXPECT_FALSE(Shown(badge, "Shown/Bubble/Egg"));
    EXPECT_EQ(Text(badge), "Egg ready!");
}

} // namespace
