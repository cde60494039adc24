#pragma once

#include "game/meta/map/elements/map_element.h"

class BreedingManager;
class BreedingTooltipController;
class BuildingsCoreManager;
struct BreedingCollectEvent;
struct BreedingStartedEvent;
struct TutorialFinishedEvent;
struct TutorialStartedEvent;

namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// The breeding building of the core map: shows the breeding state over itself and opens the breeding screen when
/// tapped.
class BreedingBuilding final : public MapElement {
public:
    static constexpr const char* kBillboardPrefab = "GUI_TooltipBreeding_Core";

    static void Describe(Velder::TypeBuilder<BreedingBuilding>& type);

    /// Taps count again.
    void Connect() { _canClick = true; }
    /// Taps are refused, as while a dragon's new home is being picked.
    void Disconnect() { _canClick = false; }
    /// Nothing on the narrative map or while a tutorial runs.
    void ShowTooltip();
    void DestroyTooltip();
    /// Brings back the tooltip of a breeding that is under way, as when the map's HUD has come after this building.
    void RefreshState();
    void OnTooltipClicked() { OnClicked(); }

protected:
    void InitDependencies() override;
    bool CanClick() override;
    void OnClickedImpl() override;

private:
    void OnDestroy() override;
    void OnBreedingStarted(const BreedingStartedEvent& event) { ShowTooltip(); }
    void OnBreedingCollected(const BreedingCollectEvent& event) { DestroyTooltip(); }
    void OnTutorialFinished(const TutorialFinishedEvent& event);
    void OnTutorialStarted(const TutorialStartedEvent& event) { DestroyTooltip(); }

    Velder::Weak<BreedingManager> _breedingManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<BuildingsCoreManager> _buildingsCoreManager;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Ref<BreedingTooltipController> _billboardController;
    bool _canClick = true;
};
