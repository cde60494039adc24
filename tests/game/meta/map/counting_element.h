#pragma once

#include "engine/core/reflection/type_builder.h"
#include "game/meta/map/elements/map_element.h"

namespace Testing {

/// A map element that counts the taps that get through to it; registered once, by the elements' tests.
class CountingElement final : public ::MapElement {
public:
    static void Describe(Velder::TypeBuilder<CountingElement>& type) {}
    Velder::Ref<ClickableTooltipController> Tooltip(const std::string& prefabPath) { return SpawnTooltip(prefabPath); }

    int taps = 0;

private:
    void OnClickedImpl() override { ++taps; }
};

} // namespace Testing
