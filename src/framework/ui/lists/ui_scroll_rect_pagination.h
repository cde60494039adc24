#pragma once

#include "engine/core/delegate.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Image;
class Sprite;
} // namespace Velder

/// The page bar of a paged list: previous and next buttons, and a small button for each cell with the current one
/// drawn selected. The list makes and selects the buttons, and the buttons call back into the list.
class UIScrollRectPagination : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UIScrollRectPagination>& type);

    bool UseNavigationButtons() const { return _useNavigationButtons; }
    void SetUseNavigationButtons(bool use);
    bool UsePaginationButtons() const { return _usePaginationButtons; }
    void SetUsePaginationButtons(bool use);

    /// Calling it again adds another set of buttons.
    void Init(int count, int _selectedIndex, Velder::Callback<> scrollToPreviousCell,
              Velder::Callback<> scrollToNextCell, Velder::Callback<int> scrollToSelectedCell);
    void Reload(int count, int _selectedIndex);
    /// An index outside the buttons leaves every one unselected.
    virtual void SetSelectedButton(int index);

    void OnPreviousButtonClicked();
    void OnNextButtonClicked();
    void OnPaginationButtonClicked(int index);

    int ButtonCount() const { return static_cast<int>(_paginationButtons.size()); }

private:
    void Awake() override;
    void InstantiateNewPaginationButton(const Velder::Ref<Velder::VelderEntity>& prefab, int index);

    Velder::Ref<Velder::VelderEntity> _navigationGroup;
    Velder::Ref<Velder::VelderEntity> _paginationGroup;
    Velder::Ref<Velder::VelderEntity> _paginationButtonPrefab;
    Velder::Ref<Velder::Sprite> _imageSelected;
    Velder::Ref<Velder::Sprite> _imageUnSelected;
    bool _useNavigationButtons = false;
    bool _usePaginationButtons = false;
    Velder::Ref<Velder::Transform> _parent;
    Velder::Callback<> _scrollToPreviousCell;
    Velder::Callback<> _scrollToNextCell;
    Velder::Callback<int> _scrollToSelectedCell;
    /// Entry i belongs to the button of cell i.
    std::vector<Velder::Ref<Velder::Image>> _paginationButtonImages;
    /// Destroyed buttons stay among the group's children until the frame ends, so the bar counts its own.
    std::vector<Velder::Ref<Velder::VelderEntity>> _paginationButtons;
};
