#pragma once

#include "game/meta/map/elements/map_element.h"

class BuildingsCoreManager;
class HatchingManager;
class HatchingTooltipController;
struct HatchingCollectedEvent;
struct HatchingStartedEvent;
struct TutorialFinishedEvent;
struct TutorialStartedEvent;

namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}
namespace Velder {
class Sprite;
class SpriteRenderer;
}

/// The hatchery of the core map: shows the hatching state over itself and opens the hatchery screen when tapped.
class HatchingBuilding final : public MapElement {
public:
    static constexpr const char* kBillboardPrefab = "GUI_TooltipHatching_Core";

    static void Describe(Velder::TypeBuilder<HatchingBuilding>& type);

    /// Taps count again.
    void Connect() { _canClick = true; }
    /// Taps are refused, as while a dragon's new home is being picked.
    void Disconnect() { _canClick = false; }
    /// Shows the egg that is in the hatchery, with its tooltip.
    void PutEggOnHatchery();
    /// Brings back the egg of a hatchery that is not empty, as when the map's HUD has come after this building.
    void RefreshState();
    /// Nothing on the narrative map or while a tutorial runs.
    void ShowTooltip(const Velder::Ref<Velder::Sprite>& eggSprite);
    void DestroyTooltip();
    void OnTooltipClicked() { OnClicked(); }

protected:
    void InitDependencies() override;
    bool CanClick() override;
    void OnClickedImpl() override;

private:
    void OnDestroy() override;
    void OnHatchingStarted(const HatchingStartedEvent& event) { PutEggOnHatchery(); }
    void OnHatchingCollected(const HatchingCollectedEvent& event);
    void OnTutorialFinished(const TutorialFinishedEvent& event);
    void OnTutorialStarted(const TutorialStartedEvent& event) { DestroyTooltip(); }

    Velder::Ref<Velder::SpriteRenderer> _eggImage;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<HatchingManager> _hatchingManager;
    Velder::Weak<BuildingsCoreManager> _buildingsCoreManager;
    Velder::Ref<HatchingTooltipController> _billboardController;
    bool _canClick = true;
};
