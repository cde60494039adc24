/*
 * Builds the page bar and passes its clicks to callbacks supplied by the list. The use flags gate
 * both directions: without them no page buttons are made or redrawn, and clicks are dropped. They
 * therefore have to be set before Init, and Init has to follow Awake, which looks up the parent of
 * the buttons. Reload then changes the number of buttons in place and keeps the callbacks.
 */
#include "framework/ui/lists/ui_scroll_rect_pagination.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/widgets/button.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/collections/extensions/velder_entity_extension.h"

using namespace Velder;

void UIScrollRectPagination::Describe(TypeBuilder<UIScrollRectPagination>& type) {
    type.Field("_navigationGroup", &UIScrollRectPagination::_navigationGroup);
    type.Field("_paginationGroup", &UIScrollRectPagination::_paginationGroup);
    type.Field("_paginationButtonPrefab", &UIScrollRectPagination::_paginationButtonPrefab);
    type.Field("_imageSelected", &UIScrollRectPagination::_imageSelected);
    type.Field("_imageUnSelected", &UIScrollRectPagination::_imageUnSelected);
    type.Method("OnPreviousButtonClicked", &UIScrollRectPagination::OnPreviousButtonClicked);
    type.Method("OnNextButtonClicked", &UIScrollRectPagination::OnNextButtonClicked);
    type.Method("OnPaginationButtonClicked", &UIScrollRectPagination::OnPaginationButtonClicked);
}
VELDER_REGISTER(UIScrollRectPagination);

// Both flags start false and are not described fields, so these checks throw only when a setter
// has turned a flag on before this runs.
void UIScrollRectPagination::Awake() {
    _parent = _paginationGroup ? _paginationGroup->GetTransform() : nullptr;
    if (_useNavigationButtons && !_navigationGroup) {
        throw InvalidOperationException(
            "You are trying to 'Use Navigation Buttons' but 'Navigation Group' is not assigned");
    }
    if (_usePaginationButtons && !_paginationGroup) {
        throw InvalidOperationException(
            "You are trying to 'Use Pagination Buttons' but 'Pagination Group' is not assigned");
    }
}

void UIScrollRectPagination::SetUseNavigationButtons(bool use) {
    if (_navigationGroup) {
        _navigationGroup->SetActive(use);
    }
    _useNavigationButtons = use;
}

void UIScrollRectPagination::SetUsePaginationButtons(bool use) {
    if (_paginationGroup) {
        _paginationGroup->SetActive(use);
    }
    _usePaginationButtons = use;
}

void UIScrollRectPagination::Init(int count, int _selectedIndex, Callback<> scrollToPreviousCell,
                                  Callback<> scrollToNextCell, Callback<int> scrollToSelectedCell) {
    // Stored ahead of the early return, because the previous and next buttons work without page
    // buttons.
    _scrollToPreviousCell = std::move(scrollToPreviousCell);
    _scrollToNextCell = std::move(scrollToNextCell);
    _scrollToSelectedCell = std::move(scrollToSelectedCell);
    if (!_usePaginationButtons) {
        return;
    }
    for (int index = 0; index < count; ++index) {
        InstantiateNewPaginationButton(_paginationButtonPrefab, index);
    }
    SetSelectedButton(_selectedIndex);
}

void UIScrollRectPagination::Reload(int count, int _selectedIndex) {
    if (!_usePaginationButtons) {
        return;
    }
    // Trimmed from the back, so the surviving buttons keep the index they were bound to: going
    // from 5 to 3 destroys buttons 4 and 3 and leaves 0 to 2 untouched.
    while (ButtonCount() > count) {
        Tessaro::Base::VelderEntityExtension::DestroyAnyway(_paginationButtons.back());
        _paginationButtons.pop_back();
        // A prefab without an Image adds buttons but no images, so an image goes only when there
        // would be more images than buttons.
        if (_paginationButtonImages.size() > _paginationButtons.size()) {
            _paginationButtonImages.pop_back();
        }
    }
    while (ButtonCount() < count) {
        const int before = ButtonCount();
        InstantiateNewPaginationButton(_paginationButtonPrefab, before);
        // No button is made when the prefab is missing, and the count would then never reach its
        // target; leaving here prevents an endless loop.
        if (ButtonCount() == before) {
            break;
        }
    }
    SetSelectedButton(_selectedIndex);
}

void UIScrollRectPagination::SetSelectedButton(int index) {
    if (!_usePaginationButtons) {
        return;
    }
    for (int position = 0; position < static_cast<int>(_paginationButtonImages.size()); ++position) {
        _paginationButtonImages[position]->SetSprite(position == index ? _imageSelected : _imageUnSelected);
    }
}

void UIScrollRectPagination::OnPreviousButtonClicked() {
    // The callback is empty until Init has run, so an early click does nothing.
    if (_scrollToPreviousCell && _useNavigationButtons) {
        _scrollToPreviousCell();
    }
}

void UIScrollRectPagination::OnNextButtonClicked() {
    if (_scrollToNextCell && _useNavigationButtons) {
        _scrollToNextCell();
    }
}

void UIScrollRectPagination::OnPaginationButtonClicked(int index) {
    if (_scrollToSelectedCell && _usePaginationButtons) {
        _scrollToSelectedCell(index);
    }
}

void UIScrollRectPagination::InstantiateNewPaginationButton(const Ref<VelderEntity>& prefab, int index) {
    if (!prefab) {
        return;
    }
    const Ref<VelderEntity> button = Instantiate(prefab, _parent, false);
    if (!button) {
        return;
    }
    Tessaro::Base::TransformExtension::ResetLocalTransform(button->GetTransform());
    button->SetActive(true);
    _paginationButtons.push_back(button);
    // All buttons come from one prefab, so they have an Image either all or not at all, which
    // keeps image i with button i.
    if (const Ref<Image> image = button->GetComponent<Image>()) {
        _paginationButtonImages.push_back(image);
    }
    if (const Ref<Button> clickable = button->GetComponent<Button>()) {
        clickable->onClick.Clear();
        // The index is captured by value and stays right for the button's whole life, since
        // buttons are added and removed only at the end.
        clickable->onClick.Add(this, [this, index] { OnPaginationButtonClicked(index); });
    }
}
