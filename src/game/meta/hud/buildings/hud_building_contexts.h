#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"

class BaseBuilding;
class DragonPortraitComponent;
class HabitatBuilding;
class PlayerManager;
class ProgressBar;
class ZarnButton;

namespace Velder {
class Sprite;
}
namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
class ZarnTextPro;
}
namespace Tessaro::Locale {
class Localization;
}

/// One panel of the building menu: its title names the building it shows.
class HUDBaseBuildingContext : public Velder::VelderBehaviour {
public:
    static constexpr const char* kTIDHabitatTitle = "LID_HABITAT_NAME";
    static constexpr const char* kTIDFarmTitle = "LID_FARM_NAME";

    static void Describe(Velder::TypeBuilder<HUDBaseBuildingContext>& type);

    void Refresh(const Velder::Ref<BaseBuilding>& building);
    /// Collects what the building holds.
    void Collect();

    virtual void OnUpdate() {}
    virtual void DoEnable();
    virtual void OnRefresh();

    Velder::Ref<BaseBuilding> _buildingInstance;

protected:
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _buildingLabel;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _uiStackController;

private:
    void OnEnable() override { DoEnable(); }
    void Update() override { OnUpdate(); }
};

/// The price of a free node, and the button that buys it.
class HUDBuildingContextBuy final : public HUDBaseBuildingContext {
public:
    static void Describe(Velder::TypeBuilder<HUDBuildingContextBuy>& type);

    void RequestBuildingUnlock();

    void OnUpdate() override {}
    void DoEnable() override;
    void OnRefresh() override;

private:
    void OnDisable() override;

    Velder::Ref<ZarnButton> buyButton;
    Velder::Ref<Tessaro::GUIControl::TQText> buyCost;
};

/// What an owned building holds, kept live, with the button that collects it. While the store is empty the button
/// wears the kit's grey, as one with nothing to do; a tap on it still collects, which pays nothing.
class HUDBuildingResourceCollection : public HUDBaseBuildingContext {
public:
    static void Describe(Velder::TypeBuilder<HUDBuildingResourceCollection>& type);

    void OnUpdate() override;
    void OnRefresh() override { HUDBaseBuildingContext::OnRefresh(); }

    bool CollectButtonLooksEmpty() const { return _collectLooksEmpty; }

protected:
    Velder::Ref<ZarnButton> _collectFoodButton;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _collectFoodAmount;
    Velder::Ref<ProgressBar> _collectFoodProgressBar;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _collectFoodLabel;

private:
    void ShowCollectButtonEmpty(bool empty);

    /// The button's picture and its label's outline while there is nothing to collect.
    Velder::Ref<Velder::Sprite> _emptyCollectSprite;
    Velder::Color _emptyCollectOutline;
    bool _collectLooksEmpty = false;
    Velder::Color _collectOutline;
};

/// A habitat with its dragon: the coins it holds, the dragon's portrait, its detail view and its move to another home.
class HUDBuildingActiveHabitat final : public HUDBuildingResourceCollection {
public:
    static void Describe(Velder::TypeBuilder<HUDBuildingActiveHabitat>& type);

    void GotoDetailView();
    void MoveDragon();
    void StartDragonRelocation();
    void ResetPortraitTransform();

    void DoEnable() override;
    void OnRefresh() override;

private:
    Velder::Ref<DragonPortraitComponent> _dragonPortrait;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Ref<HabitatBuilding> _habitat;
};
