#pragma once

#include "engine/text/text_style.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/layout/layout_interfaces.h"

#include <limits>

namespace Velder {

class TextLayout;

/// Plain or rich text in a rectangle. Unlike other graphics it lets pointers through unless told otherwise.
class Label : public Graphic, public ILayoutElement {
public:
    static void Describe(TypeBuilder<Label>& type);

    Label();

    const std::string& Text() const { return _text; }
    void SetText(std::string text);

    /// The graphic's colour takes the place of the style's.
    const TextStyle& Style() const { return _style; }
    void SetStyle(const TextStyle& style);
    float FontSize() const { return _style.fontSize; }
    void SetFontSize(float size) { SetStyleValue<&TextStyle::fontSize>(size); }
    TextAnchor Alignment() const { return _style.alignment; }
    void SetAlignment(TextAnchor alignment) { SetStyleValue<&TextStyle::alignment>(alignment); }

    /// The rest keep their room but are not drawn.
    int MaxVisibleCharacters() const { return _maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count);

    /// The text as it lies in the rectangle now.
    TextLayout Layout() const;

    /// The width without wrapping, and the height at the present width.
    float PreferredSize(int axis) const override;
    float PreferredWidth() const { return PreferredSize(0); }
    float PreferredHeight() const { return PreferredSize(1); }

    void OnRectTransformDimensionsChange() override;

protected:
    std::vector<Surface> BuildSurfaces() override;

private:
    template <auto Member>
    using StyleType = std::remove_cvref_t<decltype(TextStyle().*Member)>;

    template <auto Member>
    static void DescribeStyle(TypeBuilder<Label>& type, const char* name);

    template <auto Member>
    StyleType<Member> StyleValue() const {
        return _style.*Member;
    }

    template <auto Member>
    void SetStyleValue(StyleType<Member> value) {
        _style.*Member = value;
        OnContentChanged();
    }

    void OnContentChanged();

    std::string _text;
    TextStyle _style;
    int _maxVisibleCharacters = std::numeric_limits<int>::max();
};

} // namespace Velder
