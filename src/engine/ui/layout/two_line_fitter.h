#pragma once

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

#include <optional>

namespace Velder {

/// Keeps a title readable in the band that holds it, such as a ribbon. A label that one line would shrink below
/// `smallestShare` of its font size takes two lines, and the band, the label's parent, grows upwards to
/// `twoLineHeight` to hold them, its lower edge staying where it was. A text that one line holds leaves the band as
/// its template lays it out.
class TwoLineFitter final : public UIBehaviour, public ILayoutController {
public:
    static void Describe(TypeBuilder<TwoLineFitter>& type);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;

private:
    void OnEnable() override { SetLayoutDirty(); }

    float _smallestShare = 0.66f;
    float _twoLineHeight = 112;

    /// The band's height and place as its template lays it out, taken at the first layout.
    std::optional<float> _oneLineHeight;
    float _oneLineY = 0;
    bool _twoLines = false;
};

} // namespace Velder
