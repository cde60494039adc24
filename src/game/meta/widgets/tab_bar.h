#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/widgets/zarn_button.h"

#include <vector>

namespace Velder {
class Image;
}

/// One tab, whose background shows whether it is selected.
class TabBarButton final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<TabBarButton>& type);

    /// Takes the present colour as that of the selected state.
    void InitDefaultColor();
    void SelectedState();
    void UnselectedState(Velder::Color color);

private:
    Velder::Ref<Velder::Image> _backgroundImage;
    Velder::Color _defaultColor;
};

/// A strip of tabs of which one is selected.
class TabBar final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TabBar>& type);

    /// Selects the first.
    void Init();
    void SelectTab(int index);

private:
    std::vector<Velder::Ref<TabBarButton>> _tabButtons;
    Velder::Color _unselectedColor;
};
