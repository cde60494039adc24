#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "game/meta/map/elements/map_element.h"

#include <string>

class BuildingCoreModel;
class BuildingCoreTypeModel;
class BuildingPlacementCoreTypeModel;
class BuildingsCoreManager;
class ClickableTooltipController;
struct TutorialFinishedEvent;
struct TutorialStartedEvent;

namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

namespace Velder {
class SpriteRenderer;
class Transform;
}

/// The view of a habitat's or a farm's node, bought or not, with the tooltip over it.
class BaseBuilding : public MapElement {
public:
    static constexpr float kLockedAlpha = 0.3f;
    static constexpr float kDefaultAlpha = 1;
    static constexpr const char* kBillboardPrefab = "GUI_TooltipBuilding_Core";
    static constexpr const char* kLockedTooltip = "GUI_TooltipLockedHabitat_Core";
    static constexpr const char* kTooltipLabel = "<sprite={0}>";
    static constexpr const char* kTooltipAmountLabel = "<sprite={0}> +{1}";
    /// How far the bubble's tip stays above the top of its building's tap box, where no building stands right behind.
    static constexpr float kTooltipClearance = 0.1f;

    static void Describe(Velder::TypeBuilder<BaseBuilding>& type);

    /// `buildingModel` is empty for a node that the player does not own.
    void Setup(const Velder::Ref<BuildingPlacementCoreTypeModel>& placementConfig,
               const Velder::Ref<Velder::Transform>& islandRoot, Velder::Vector3 localPosition,
               const Velder::Ref<BuildingCoreTypeModel>& buildingConfig,
               const Velder::Ref<BuildingCoreModel>& buildingModel);
    int NodeId() const;
    void Connect(Velder::Callback<const Velder::Ref<BaseBuilding>&> clickAction) {
        _clickAction = std::move(clickAction);
    }
    void Disconnect() { _clickAction = nullptr; }

    void OnBought();
    bool CanBeBought() const;
    /// What the node offers; empty for nothing.
    Velder::Ref<BuildingCoreTypeModel> GetCurrentUnlock() const;

    virtual void UpdateBuilding() {}
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual int GetCurrentResources() const { return 0; }
    /// Nothing when its row has left the configuration.
    virtual int GetCapacity() const;
    /// From 0 to 1; a building that holds nothing is always empty.
    virtual float GetCurrentResourcePercentage() const;
    virtual void Collect();
    virtual bool IsLocked() const { return false; }

    /// During a tutorial it only remembers the text.
    void ShowTooltip(const std::string& text);
    /// A tooltip that exists is reused, whatever its template.
    void ShowTooltipCustom(const std::string& text, const std::string& prefabPath);
    void ShowToolipCommon(const std::string& text) { ShowTooltipCustom(text, kBillboardPrefab); }
    /// Brings the remembered tooltip back, also during a tutorial.
    virtual void ShowForceTooltip();
    void DestroyTooltip(float delay);
    void PlayCollectionEffect(const std::string& text);
    void OnTooltipClicked() { OnClicked(); }

    /// Whether another building stands right behind it on its island, so that what stood over it would stand over
    /// that one.
    bool HasBuildingBehind() const;

    /// At this share of its capacity it looks ready, and above it a tap collects.
    float CollectPercentage = 0.2f;

protected:
    virtual void CustomSetup() {}
    bool CanClick() override;
    void OnClickedImpl() override { _clickAction(Velder::Ref<BaseBuilding>(this)); }
    bool IsReady() const { return GetCurrentResourcePercentage() >= CollectPercentage; }
    /// Fades a locked building, and gives a locked or a ready one its tooltip with that picture.
    void ShowState(bool locked, bool ready, int emoji);

    Velder::Ref<Velder::SpriteRenderer> _view;
    Velder::Ref<BuildingCoreTypeModel> _buildingConfig;
    Velder::Ref<BuildingCoreModel> _buildingModel;
    std::string _tooltipText;

    Velder::Weak<BuildingsCoreManager> _buildingsManager;

private:
    void OnStartImpl() override;
    void OnDestroy() override;
    void OnTutorialStarted(const TutorialStartedEvent& event) { DestroyTooltip(0); }
    void OnTutorialFinished(const TutorialFinishedEvent& event);
    /// With another building right behind, the bubble hangs from the top of its building's picture; otherwise a
    /// bubble to collect, `lowerToTop`, comes down to just over its building's top.
    void PlaceTooltip(bool lowerToTop);

    Velder::Ref<BuildingPlacementCoreTypeModel> _placementConfig;
    Velder::Callback<const Velder::Ref<BaseBuilding>&> _clickAction;
    Velder::Ref<ClickableTooltipController> _billboardController;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
};
