#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/velder_behaviour.h"

#include <optional>
#include <vector>

class BaseBuilding;
class CameraManager;
class HUDBaseBuildingContext;

namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Velder {
class Canvas;
class RectTransform;
} // namespace Velder

/// The panels of the building menu.
enum class BuildingMenuContext { HabitatBuild, HabitatEmpty, HabitatSelected, FarmBuild, FarmSelected };

/// The layer of the core map that shows the small menu of the building the player taps, or, while a dragon is to be
/// placed, an arrow that points at every building that may take it.
class HUDBuildingActionsController final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kLayerDefault = "Default";

    static void Describe(Velder::TypeBuilder<HUDBuildingActionsController>& type);

    void Setup(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
               const Velder::Ref<CameraManager>& cameraManager);
    void ShowMenuForBuilding(const Velder::Ref<BaseBuilding>& building);
    void ShowPlacementMode(const std::vector<Velder::Ref<BaseBuilding>>& buildings);
    void Hide();
    void ClearPlacementMode();
    Velder::Ref<HUDBaseBuildingContext> GetMenuFromContext(BuildingMenuContext context) const;
    /// How high on the screen, as a share of its height from the bottom, a building's foot stands at least for the
    /// tallest of the panels to leave it in view; a building lower down has the camera pan when its menu opens.
    float LowestClearOfTheMenu();
    /// A panel shows, for the building selected.
    bool ShowsMenu() const;

private:
    void Awake() override;
    void Update() override;
    /// The menu, or the choice of a home, is what the player opened last on the map, and what the back key closes.
    void CloseOnBackKey();
    /// Over the building on the canvas, measured from the canvas centre.
    Velder::Vector3 ArrowPosition(const Velder::Ref<BaseBuilding>& building);
    /// Pans the camera up when the panel would cover the building it was opened for.
    void KeepAboveMenu(const Velder::Ref<BaseBuilding>& building, const Velder::Ref<HUDBaseBuildingContext>& panel);
    /// As the menu closes, however it closes, pans the camera back down to where it stood before a panel had it pan
    /// up, unless the view has moved since.
    void LowerBelowMenu();
    /// Where the map's camera stands now; none without one.
    std::optional<Velder::Vector3> CameraPosition() const;
    /// How high on the screen a building's foot stands at least for the panel to leave it in view; none without a
    /// canvas.
    std::optional<float> LowestClearOf(const Velder::Ref<HUDBaseBuildingContext>& panel) const;
    void ShowPlacementHint(bool shown);
    /// Raises the panels above the HUD's lower corners where the canvas is too narrow for them to stand between.
    void PlacePanels();
    /// The canvas's size on the screen as it is now, in its own units.
    Velder::Vector2 CanvasSize() const;

    /// How far above the panel's top edge, as a share of the screen's height, the building's foot must stand.
    static constexpr float kMenuClearance = 0.11f;
    static constexpr float kMenuPanTime = 0.35f;
    /// How far, in world units, the camera may stand from where a pan left it and still count as left there.
    static constexpr float kStill = 1e-3f;

    Velder::Ref<HUDBaseBuildingContext> _habitatBuildPanel;
    Velder::Ref<HUDBaseBuildingContext> _habitatEmptyPanel;
    Velder::Ref<HUDBaseBuildingContext> _habitatSelectedPanel;
    Velder::Ref<HUDBaseBuildingContext> _farmBuildPanel;
    Velder::Ref<HUDBaseBuildingContext> _farmSelectedPanel;
    Velder::Ref<Velder::VelderEntity> _focusArrowPrefab;
    /// The line that tells the player what the arrows are for; shown only in placement mode.
    Velder::Ref<Velder::VelderEntity> _placementHint;
    Velder::Vector3 _arrowOffset{0, 1, 0};
    /// Below this canvas width, as on an upright screen, a panel no longer fits between the HUD's buttons in the lower
    /// corners and rises by `_narrowRaise` above them.
    float _narrowWidth = 0;
    float _narrowRaise = 0;
    /// Each panel's height above the canvas's foot as its template places it, taken at wake.
    std::vector<float> _panelHeights;
    /// Only in placement mode.
    std::optional<Velder::OrderedMap<Velder::Ref<BaseBuilding>, Velder::Ref<Velder::VelderEntity>>> _selectionArrows;
    std::vector<Velder::Ref<HUDBaseBuildingContext>> _panels;
    Velder::Ref<Velder::Canvas> _canvas;
    Velder::Ref<Velder::RectTransform> _canvasRect;
    Velder::Vector2 _canvasCentre;
    Velder::Weak<CameraManager> _cameraManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<HUDBaseBuildingContext> _activePanel;
    Velder::Ref<BaseBuilding> _activeBuilding;
    /// Where the camera stood before a panel had it pan up, and where that pan left it: none while the view stands as
    /// the player or a flight left it.
    std::optional<Velder::Vector3> _belowMenu;
    std::optional<Velder::Vector3> _raisedTo;
    /// The pan back down is under way.
    bool _lowering = false;
};
