#pragma once

#include "engine/ui/recycling/recycling_list.h"
#include "game/meta/dragons/breedingscreen/lists/breeding_cell.h"

class TutorialManager;

struct BreedingCellData : Velder::RecyclingParams {
    std::vector<BreedingCellItemModel> Data;
};

/// Lists the player's dragons that can be one side's parent.
class ScrollViewBreedingView final : public Velder::RecyclingList<BreedingCellData, BreedingCellItem> {
public:
    /// A dragon with this many elements cannot breed.
    static constexpr int SterileDragonNumberElements = 3;

    static void Describe(Velder::TypeBuilder<ScrollViewBreedingView>& type);

    ScreenControllerBreedingView::SidePosition SidePosition() const { return _sidePosition; }
    int DragonSelectedId() const { return _dragonSelected; }
    bool IsDragonSelected() const { return _dragonSelected > 0; }

    /// Shows the prompt to choose, unless a tutorial does the prompting.
    void ResetScrollViewSelected(const Velder::Ref<TutorialManager>& tutorialManager);
    void SelectedDragonScrollView();
    void InitScrollView();
    /// The cells follow in the next frame.
    void DragonSelected(int dragonId);

    void AddItemsAt(int index, const std::vector<BreedingCellItemModel>& models);
    void RemoveItemFrom(int index, int count);
    void SetItems(std::vector<BreedingCellItemModel> models);

    DragonSelectedDelegate OnDragonSelected;
    /// The item that is shown first.
    int InitialFocus = 0;

private:
    void Start() override;
    Velder::Ref<BreedingCellItem> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(BreedingCellItem& holder) override;
    void RefreshData();
    /// Resolved on first use.
    Velder::Ref<PlayerManager> Players();
    Velder::Routine RefreshSelection();

    ScreenControllerBreedingView::SidePosition _sidePosition = ScreenControllerBreedingView::SidePosition::LEFT;
    Velder::Ref<Velder::VelderEntity> _containerSelectDragon;
    Velder::Ref<Velder::VelderEntity> _containerDragonSelected;
    /// Marks on the stage the place where this side's parent will stand, and shows and hides with the prompt: before
    /// a choice the stage would otherwise be an empty meadow.
    Velder::Ref<Velder::VelderEntity> _emptyPlace;

    Velder::Weak<PlayerManager> _playerManager;
    int _dragonSelected = 0;
    /// The next refresh scrolls to the chosen dragon.
    bool _isFromDragonRequired = false;
};
