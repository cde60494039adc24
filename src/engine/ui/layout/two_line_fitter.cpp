/*
 * Chooses between one and two lines for a label and sizes the parent band to match. In the
 * vertical pass it works out how small the text would have to be on one line, turns on wrapping if
 * that is too small, and then sets the band's height.
 */
#include "engine/ui/layout/two_line_fitter.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"

namespace Velder {

void TwoLineFitter::Describe(TypeBuilder<TwoLineFitter>& type) {
    type.Field("smallestShare", &TwoLineFitter::_smallestShare);
    type.Field("twoLineHeight", &TwoLineFitter::_twoLineHeight);
}
VELDER_REGISTER(TwoLineFitter);

void TwoLineFitter::SetLayoutVertical() {
    const Ref<Label> label = GetComponent<Label>();
    const Ref<RectTransform> band = GetTransform()->Parent().As<RectTransform>();
    if (!label || !band) {
        return;
    }
    // Recorded once, before the band is first changed, as the reference for later passes.
    if (!_oneLineHeight) {
        _oneLineHeight = band->Size().y;
        _oneLineY = band->AnchoredPosition().y;
    }
    // Measured in the box that the band gives the label on one line, whatever height it has now.
    Rect oneLineBox = GetRectTransform()->GetRect();
    // Takes off what the band has grown by: at 60 instead of 40, a label box of 50 is measured as
    // 30.
    oneLineBox.height -= band->Size().y - *_oneLineHeight;
    TextStyle oneLine = label->Style();
    oneLine.wrap = false;
    oneLine.fit = true;
    const float fitted = TextLayout(label->Text(), oneLine, oneLineBox).FontSize();
    // With a font size of 40 and a share of 0.5, a fitted size of 18 wraps and exactly 20 stays on
    // one line.
    _twoLines = fitted < _smallestShare * oneLine.fontSize;

    // Written only on a change, like the band's size below, so repeated layout rounds can settle.
    if (label->Style().wrap != _twoLines) {
        TextStyle style = label->Style();
        style.wrap = _twoLines;
        label->SetStyle(style);
    }
    const float height = _twoLines ? _twoLineHeight : *_oneLineHeight;
    if (band->Size().y != height) {
        band->SetSizeWithCurrentAnchors(1, height);
        // Starts from the recorded position, not the current one, so that switching back and forth
        // doesn't add up; at the one-line height the shift is zero.
        band->SetAnchoredPosition(
            {band->AnchoredPosition().x, _oneLineY + (height - *_oneLineHeight) * (1 - band->Pivot().y)});
    }
}

} // namespace Velder
