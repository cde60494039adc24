#include "../dragons/dragon_hub_test.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/missions/cells/mission_dragon_cell.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "support/screen_extent.h"

#include <set>
#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tab = BaseMissionsPopup::MissionTab;

namespace {

/// The first island's second and third missions open, the first done.
constexpr const char* kPlayer = R"({"missions": [{"id": 1, "current_step": 1, "pending_progress": false, "new": false},
    {"id": 2, "current_step": 0, "pending_progress": false, "new": true},
    {"id": 3, "current_step": 0, "pending_progress": false, "new": false}]})";

class MissionsPopupUprightTest : public DragonHubTests::DragonHubTest {
protected:
    Ref<BaseMissionsPopup> Open(const std::string& variant, Tab tab) {
        const Ref<PlayerManager> hub = Hub(kPlayer, variant);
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

    static Rect OnScreen(const Ref<BaseMissionsPopup>& popup, const std::string& path) {
        const Ref<Transform> part = popup->GetTransform()->Find(path);
        EXPECT_TRUE(part) << path;
        return part ? RectTransformUtility::ScreenRect(*part.As<RectTransform>()) : Rect{};
    }

    /// How many rows of the dragons grid stand whole inside its window.
    static int WholeRowsOfDragons(const Ref<BaseMissionsPopup>& popup) {
        const Rect window = OnScreen(popup, "Frame/Content/DragonsGrid");
        std::set<int> rows;
        for (const Ref<MissionDragonCell>& cell :
             popup->GetTransform()->Find("Frame/Content/DragonsGrid")->GetComponentsInChildren<MissionDragonCell>()) {
            const Rect area = RectTransformUtility::ScreenRect(*cell->GetComponent<RectTransform>());
            if (cell->IsActiveAndEnabled() && area.y >= window.y - 0.5f && area.YMax() <= window.YMax() + 0.5f) {
                rows.insert(static_cast<int>(area.y));
            }
        }
        return static_cast<int>(rows.size());
    }
};

// Upright the popup reaches down the screen, so that the dragons' grid shows several rows where across it shows one
// and a part; across its frame keeps the size that it has always had.
TEST_F(MissionsPopupUprightTest, UprightTheFrameReachesDownTheScreenAndTheGridShowsSeveralRows) {
    for (const std::string variant : {"narrative", "dragons"}) {
        SCOPED_TRACE(variant);
        const Ref<BaseMissionsPopup> popup = Open(variant, Tab::DRAGONS);
        Shoot("missions_popup_dragons_" + variant, {{720, 1280}, {1080, 1920}, {1280, 720}, {1024, 768}});
        EXPECT_EQ(WholeRowsOfDragons(popup), 1);
        for (const auto& [width, height, frame] : {std::tuple{1280, 720, Rect{190, 44, 900, 600}},
                                                   std::tuple{1024, 768, Rect{36.17f, 49.86f, 951.65f, 634.43f}}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const Rect shown = OnScreen(popup, "Frame");
            EXPECT_NEAR(shown.x, frame.x, 1) << width;
            EXPECT_NEAR(shown.y, frame.y, 1) << width;
            EXPECT_NEAR(shown.width, frame.width, 1) << width;
            EXPECT_NEAR(shown.height, frame.height, 1) << width;
        }
        for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1080, 1920}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const Rect shown = OnScreen(popup, "Frame");
            EXPECT_GE(shown.height, 0.8f * height) << width;
            EXPECT_GE(shown.x, 0) << width;
            EXPECT_LE(shown.XMax(), width) << width;
            EXPECT_GE(shown.y, 0) << width;
            EXPECT_LE(OnScreen(popup, "Frame/Ribbon").YMax(), height) << width;
            EXPECT_GE(WholeRowsOfDragons(popup), 5) << width;
        }
        Screen::SetResolution(1280, 720);
        RunFrames(2);
        EXPECT_EQ(WholeRowsOfDragons(popup), 1);
        popup->OnClose();
        RunFrames(5);
    }
}

// On an upright phone every text of both popups reads at 14 pixels or more, in English and in Spanish, on either tab.
TEST_F(MissionsPopupUprightTest, EveryTextReadsAtFourteenPixelsOrMoreUpright) {
    const auto languages = Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    Screen::SetResolution(720, 1280);
    for (const char* language : {"en", "es"}) {
        languages->SetCurrentLanguage(language);
        for (const std::string variant : {"narrative", "dragons"}) {
            for (const Tab tab : {Tab::MISSIONS, Tab::DRAGONS}) {
                const Ref<BaseMissionsPopup> popup = Open(variant, tab);
                Shoot("missions_popup_" + std::string(language) + "_" + variant + "_" +
                          std::to_string(static_cast<int>(tab)),
                      {{720, 1280}});
                Screen::SetResolution(720, 1280);
                RunFrames(2);
                EXPECT_EQ(Testing::TextsSmallerThan(popup->Entity(), 14), std::vector<std::string>{})
                    << language << ", " << variant << ", tab " << static_cast<int>(tab);
                popup->OnClose();
                RunFrames(5);
            }
        }
    }
    languages->SetCurrentLanguage("en");
    Screen::SetResolution(1280, 720);
}

} // namespace
