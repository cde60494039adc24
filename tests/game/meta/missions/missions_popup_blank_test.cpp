#include "../dragons/dragon_hub_test.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/navigation/popup_creation_utils.h"

#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tab = BaseMissionsPopup::MissionTab;

namespace {

class MissionsPopupBlankTest : public DragonHubTests::DragonHubTest {
protected:
    Ref<BaseMissionsPopup> Open(const std::string& player, const std::string& variant, Tab tab) {
        const Ref<PlayerManager> hub = Hub(player, variant);
        const auto localization = Services::Resolve<Tessaro::Locale::Localization>();
        Ref<BaseMissionsPopup> popup;
        if (variant == "dragons") {
            const Ref<MissionsCorePopup> core = PopupCreationUtils::CreateMissionsCorePopup();
            core->Init(hub, localization, stack, Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>(), tab);
            popup = core;
        } else {
            const Ref<MissionsPopup> narrative = PopupCreationUtils::CreateMissionsPopup();
            narrative->Init(hub, localization, stack, tab);
            popup = narrative;
        }
        RunFrames(30);
        return popup;
    }

    /// The names of the images that draw a plain white box: shown, enabled and without a sprite.
    static std::vector<std::string> BlankImages(const Ref<BaseMissionsPopup>& popup) {
        std::vector<std::string> blank;
        for (const Ref<Image>& image : popup->Entity()->GetComponentsInChildren<Image>()) {
            const Color color = image->GetColor();
            const bool white = color.r == 1 && color.g == 1 && color.b == 1 && color.a > 0;
            if (image->IsActiveAndEnabled() && !image->OverrideSprite() && white) {
                blank.push_back(image->Entity()->Name());
            }
        }
        return blank;
    }
};

TEST_F(MissionsPopupBlankTest, WithNoMissionYetTheHeaderDrawsNoBlankPicture) {
    for (const std::string variant : {"narrative", "dragons"}) {
        for (const Tab tab : {Tab::MISSIONS, Tab::DRAGONS}) {
            SCOPED_TRACE(variant + " tab " + std::to_string(static_cast<int>(tab)));
            const Ref<BaseMissionsPopup> popup = Open(R"({"missions": []})", variant, tab);
            Shoot("missions_popup_empty_" + variant + "_" + std::to_string(static_cast<int>(tab)), {{1280, 720}});
            EXPECT_EQ(BlankImages(popup), std::vector<std::string>{});
            const Ref<Transform> thumbnail = popup->GetTransform()->Find("Frame/Content/Thumbnail");
            ASSERT_TRUE(thumbnail);
            EXPECT_FALSE(thumbnail->Entity()->GetComponent<Image>()->IsActiveAndEnabled());
            popup->OnClose();
            RunFrames(5);
        }
    }
}

TEST_F(MissionsPopupBlankTest, TheIslandsPictureShowsWhileItsMissionsAreOpen) {
    const Ref<BaseMissionsPopup> popup = Open(R"({"missions": [{"id": 1, "steps": 0}]})", "narrative", Tab::MISSIONS);
    const Ref<Image> thumbnail =
        popup->GetTransform()->Find("Frame/Content/Thumbnail")->Entity()->GetComponent<Image>();
    EXPECT_TRUE(thumbnail->IsActiveAndEnabled());
    EXPECT_TRUE(thumbnail->GetSprite());
    EXPECT_EQ(BlankImages(popup), std::vector<std::string>{});
}

} // namespace
