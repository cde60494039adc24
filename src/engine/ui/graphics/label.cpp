/*
 * Hands text and style to `TextLayout`, with the rectangle to build surfaces and with at most a
 * width to measure. Changes of text, style or rectangle end in `OnContentChanged`, which marks
 * both the mesh and the layout stale; the number of visible characters changes no size and marks
 * the mesh alone.
 */
#include "engine/ui/graphics/label.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/text/font/font.h"
#include "engine/text/layout/text_layout.h"

#include <cmath>

namespace Velder {

// Each member pointer makes a getter and a setter of its own, so a style setting written through
// reflection also goes through `OnContentChanged`.
template <auto Member>
void Label::DescribeStyle(TypeBuilder<Label>& type, const char* name) {
    type.Property(name, &Label::StyleValue<Member>, &Label::SetStyleValue<Member>);
}

void Label::Describe(TypeBuilder<Label>& type) {
    type.Property("text", &Label::Text, &Label::SetText);
    type.Property("maxVisibleCharacters", &Label::MaxVisibleCharacters, &Label::SetMaxVisibleCharacters);
    DescribeStyle<&TextStyle::font>(type, "font");
    DescribeStyle<&TextStyle::fontSize>(type, "fontSize");
    DescribeStyle<&TextStyle::bold>(type, "bold");
    DescribeStyle<&TextStyle::italic>(type, "italic");
    DescribeStyle<&TextStyle::richText>(type, "richText");
    DescribeStyle<&TextStyle::spriteSheet>(type, "spriteSheet");
    DescribeStyle<&TextStyle::alignment>(type, "alignment");
    DescribeStyle<&TextStyle::wrap>(type, "wrap");
    DescribeStyle<&TextStyle::overflow>(type, "overflow");
    DescribeStyle<&TextStyle::fit>(type, "fit");
    DescribeStyle<&TextStyle::minFontSize>(type, "minFontSize");
    DescribeStyle<&TextStyle::lineSpacing>(type, "lineSpacing");
    DescribeStyle<&TextStyle::characterSpacing>(type, "characterSpacing");
    DescribeStyle<&TextStyle::tabularDigits>(type, "tabularDigits");
    DescribeStyle<&TextStyle::outlineWidth>(type, "outlineWidth");
    DescribeStyle<&TextStyle::outlineColor>(type, "outlineColor");
    DescribeStyle<&TextStyle::shadowOffset>(type, "shadowOffset");
    DescribeStyle<&TextStyle::shadowColor>(type, "shadowColor");
}
VELDER_REGISTER(Label);

Label::Label() {
    SetRaycastTarget(false);
}

void Label::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        OnContentChanged();
    }
}

void Label::SetStyle(const TextStyle& style) {
    _style = style;
    OnContentChanged();
}

void Label::SetMaxVisibleCharacters(int count) {
    // `exchange` returns the old count, so setting the same one again builds nothing.
    if (std::exchange(_maxVisibleCharacters, count) != count) {
        SetVerticesDirty();
    }
}

TextLayout Label::Layout() const {
    // The colour is put into a copy, which leaves the stored style as it was set.
    TextStyle style = _style;
    style.color = GetColor();
    return {_text, style, GetRectTransform()->GetRect()};
}

float Label::PreferredSize(int axis) const {
    // Only the height depends on wrapping, and it is measured at the width that the rectangle has
    // now, so a layout has to settle the width before it asks for the height.
    const bool wraps = axis == 1 && _style.wrap;
    const float width = wraps ? GetRectTransform()->Size().x : TextLayout::kUnlimited;
    // Rounded up, so that a box of this size is never a hair too small for the text.
    return std::ceil(TextLayout::Measure(_text, _style, width)[axis]);
}

void Label::OnRectTransformDimensionsChange() {
    // The base class marks only the mesh; here a new width may also wrap the text into more lines
    // and so change the preferred height.
    OnContentChanged();
}

std::vector<Surface> Label::BuildSurfaces() {
    return Layout().BuildSurfaces(_maxVisibleCharacters);
}

void Label::OnContentChanged() {
    SetVerticesDirty();
    SetLayoutDirty();
}

} // namespace Velder
