#pragma once

#include "game/meta/dragons/popups/dragon_popup.h"

/// Says that a bred egg must wait for the hatchery, and offers to go there.
class HatchingBusyPopup final : public DragonPopup {
public:
    static void Describe(Velder::TypeBuilder<HatchingBusyPopup>& type);

    void Init(const Velder::Ref<PlayerManager>& playerManager, const StackRef& stackController,
              const LocalizationRef& localization);
    void OpenHatchingScreen();

    /// Runs once the popup has closed, before the hatchery opens.
    Velder::Callback<> OnGoToHatchery;

private:
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
};
