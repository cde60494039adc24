/*
 * Declares the data and the views of the dragons grid in a missions popup. The list data holds one
 * model for each dragon, and a holder passes a model on to its cell together with the managers and
 * configs that the details button needs.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"
#include "engine/ui/recycling/item_views_holder.h"
#include "engine/ui/recycling/recycling_view.h"
#include "game/meta/dragons/owned/dragon_model.h"

class ConfigModel;
class DragonDetailViewCellButton;
class DragonPortraitComponent;
class DragonsModel;
class ElementsTypeModel;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIViewController;
}

/// One dragon in the grid of a missions popup.
struct MissionDragonCellItemModel {
    Velder::Weak<Tessaro::GUIControl::UIViewController> MissionsPopup;
    // The leading `::` is needed because the member has the same name as its type; without it the
    // name would change its meaning inside the struct.
    Velder::Ref<::DragonTypeModel> DragonTypeModel;
    std::string Name;
    Velder::Ref<ElementsTypeModel> Elements;
    // A model that is not given a state counts as locked, so a dragon does not show as owned by
    // omission.
    DragonModel::State State = DragonModel::State::LockedByMission;
};

struct MissionDragonCellData : Velder::RecyclingParams {
    std::vector<MissionDragonCellItemModel> Data;
};

/// A cell of the dragons grid: a portrait, grey until the dragon is owned, on a button that leads to its details.
class MissionDragonCell final : public Velder::VelderBehaviour {
public:
    // The dragon's id is appended, so dragon 12 sits on an entity named `dragon_view_12`.
    static constexpr const char* kNameButton = "dragon_view_";

    static void Describe(Velder::TypeBuilder<MissionDragonCell>& type);

    void UpdateCellView(const Velder::Ref<Tessaro::GUIControl::UIViewController>& missionsPopup,
                        const Velder::Ref<ConfigModel>& configModel, const Velder::Ref<PlayerManager>& playerManager,
                        const MissionDragonCellItemModel& model, const Velder::Ref<DragonsModel>& dragonsModel,
                        const Velder::Ref<ElementsTypeModel>& elements);

private:
    // Bound through the "button" field in Describe; the portrait below is not bound but created at
    // the first update.
    Velder::Ref<DragonDetailViewCellButton> _button;
    Velder::Ref<DragonPortraitComponent> _dragonPortraitComponent;
};

/// The grid's holder of a `MissionDragonCell`.
class MissionDragonCellItem final : public Velder::ItemViewsHolder {
public:
    void CollectViews() override;
    void UpdateCellView(const Velder::Ref<Tessaro::GUIControl::UIViewController>& missionsPopup,
                        const Velder::Ref<ConfigModel>& configModel, const Velder::Ref<PlayerManager>& playerManager,
                        const MissionDragonCellItemModel& model, const Velder::Ref<DragonsModel>& dragonsModel,
                        const Velder::Ref<ElementsTypeModel>& elements);

private:
    // Looked up from the root in CollectViews, which therefore has to run before an update can
    // show anything.
    Velder::Ref<MissionDragonCell> _missionDragonCell;
};
