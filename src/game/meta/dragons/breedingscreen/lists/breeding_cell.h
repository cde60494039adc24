#pragma once

#include "engine/ui/recycling/item_views_holder.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/widgets/zarn_button.h"

class DragonPortraitComponent;
class ElementsTypeModel;

/// With the side and the dragon's type id.
using DragonSelectedDelegate = Velder::Callback<ScreenControllerBreedingView::SidePosition, int>;

/// One dragon of a parent list.
struct BreedingCellItemModel {
    Velder::Ref<::DragonTypeModel> DragonTypeModel;
    Velder::Ref<ElementsTypeModel> Elements;
    bool DragonOwned = false;
    /// It was chosen before the list was built, so its cell taps itself when it is first shown.
    bool SelectedAtTheBeginning = false;
    bool SelectedDragon = false;
    bool IsAnyDragonSelected = false;
    ScreenControllerBreedingView::SidePosition SidePosition = ScreenControllerBreedingView::SidePosition::LEFT;
};

/// Chooses its cell's dragon as a parent.
class BreedingCellButton final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<BreedingCellButton>& type);

    void InitData(ScreenControllerBreedingView::SidePosition side, int modelId);
    void OnClicked() { OnDragonSelected(_sidePosition, _modelId); }
    void SelectedBreedingCell(bool isDragonClicked);

    DragonSelectedDelegate OnDragonSelected;

private:
    ScreenControllerBreedingView::SidePosition _sidePosition = ScreenControllerBreedingView::SidePosition::LEFT;
    int _modelId = 0;
};

/// Shows a possible parent: marked when it is chosen, and covered when another is.
class BreedingCell final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BreedingCell>& type);

    void SetOnDragonSelected(DragonSelectedDelegate callback) { _button->OnDragonSelected = std::move(callback); }
    void UpdateView(BreedingCellItemModel& model);

private:
    Velder::Ref<BreedingCellButton> _button;
    Velder::Ref<Velder::VelderEntity> _hiddenPortrait;
    Velder::Ref<Velder::VelderEntity> _selectedObject;

    Velder::Ref<DragonPortraitComponent> _portrait;
};

class BreedingCellItem final : public Velder::ItemViewsHolder {
public:
    void CollectViews() override;

    Velder::Ref<BreedingCell> Cell;
    DragonSelectedDelegate OnDragonSelected;
};
