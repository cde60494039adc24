/*
 * Shows which tab of a strip is selected by the colour of its background: the selected tab wears
 * its own, the others `_unselectedColor`. `Init` must run before `SelectTab`, since it has each
 * button record the colour that `SelectedState` later puts back.
 */
#include "game/meta/widgets/tab_bar.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"

using namespace Velder;

void TabBarButton::Describe(TypeBuilder<TabBarButton>& type) {
    type.Field("_backgroundImage", &TabBarButton::_backgroundImage);
}
VELDER_REGISTER(TabBarButton);

void TabBarButton::InitDefaultColor() {
    if (_backgroundImage) {
        _defaultColor = _backgroundImage->GetColor().WithAlpha(1);
    }
}

void TabBarButton::SelectedState() {
    if (_backgroundImage) {
        _backgroundImage->SetColor(_defaultColor);
    }
}

void TabBarButton::UnselectedState(Color color) {
    if (_backgroundImage) {
        _backgroundImage->SetColor(color);
    }
}

void TabBar::Describe(TypeBuilder<TabBar>& type) {
    type.Field("_tabButtons", &TabBar::_tabButtons);
    type.Field("_unselectedColor", &TabBar::_unselectedColor);
}
VELDER_REGISTER(TabBar);

void TabBar::Init() {
    for (const Ref<TabBarButton>& tab : _tabButtons) {
        // The colour has to be read before the next call paints over it, or the selected state
        // would look like the unselected one.
        tab->InitDefaultColor();
        tab->UnselectedState(_unselectedColor);
    }
    if (!_tabButtons.empty()) {
        _tabButtons.front()->SelectedState();
    }
}

void TabBar::SelectTab(int index) {
    for (const Ref<TabBarButton>& tab : _tabButtons) {
        tab->UnselectedState(_unselectedColor);
    }
    // An index out of range, such as -1, leaves no tab selected.
    if (index >= 0 && index < static_cast<int>(_tabButtons.size())) {
        _tabButtons[static_cast<std::size_t>(index)]->SelectedState();
    }
}
