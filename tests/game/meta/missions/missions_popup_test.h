#pragma once

#include "../dragons/dragon_hub_test.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/navigation/popup_creation_utils.h"

#include <string>

namespace MissionsPopupTests {

/// Opens either map's missions popup over a player whose state the test gives.
class MissionsPopupTest : public DragonHubTests::DragonHubTest {
protected:
    using Tab = BaseMissionsPopup::MissionTab;

    /// `variant` is "dragons" for the core map's popup, anything else for the narrative map's.
    Velder::Ref<BaseMissionsPopup> Open(const std::string& player, const std::string& variant, Tab tab) {
        using Tessaro::Dependency::Services;
        const Velder::Ref<PlayerManager> hub = Hub(player, variant);
        const auto localization = Services::Resolve<Tessaro::Locale::Localization>();
        Velder::Ref<BaseMissionsPopup> popup;
        if (variant == "dragons") {
            const Velder::Ref<MissionsCorePopup> core = PopupCreationUtils::CreateMissionsCorePopup();
            core->Init(hub, localization, stack, Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>(), tab);
            popup = core;
        } else {
            const Velder::Ref<MissionsPopup> narrative = PopupCreationUtils::CreateMissionsPopup();
            narrative->Init(hub, localization, stack, tab);
            popup = narrative;
        }
        RunFrames(30);
        return popup;
    }
};

} // namespace MissionsPopupTests
