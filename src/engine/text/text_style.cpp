/*
 * Names the fields of a text style for reflection, each under the name that it has in the struct.
 */
#include "engine/text/text_style.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/text/font/font.h"

namespace Velder {

// The list is kept by hand: a field added to the struct stays unknown to reflection until it has a
// line here, while the defaulted comparison takes it in by itself. Renaming a member leaves its
// string as it was.
void TextStyle::Describe(TypeBuilder<TextStyle>& type) {
    type.Field("font", &TextStyle::font);
    type.Field("fontSize", &TextStyle::fontSize);
    type.Field("color", &TextStyle::color);
    type.Field("bold", &TextStyle::bold);
    type.Field("italic", &TextStyle::italic);
    type.Field("richText", &TextStyle::richText);
    type.Field("spriteSheet", &TextStyle::spriteSheet);
    type.Field("alignment", &TextStyle::alignment);
    type.Field("wrap", &TextStyle::wrap);
    type.Field("overflow", &TextStyle::overflow);
    type.Field("fit", &TextStyle::fit);
    type.Field("minFontSize", &TextStyle::minFontSize);
    type.Field("lineSpacing", &TextStyle::lineSpacing);
    type.Field("characterSpacing", &TextStyle::characterSpacing);
    type.Field("tabularDigits", &TextStyle::tabularDigits);
    type.Field("outlineWidth", &TextStyle::outlineWidth);
    type.Field("outlineColor", &TextStyle::outlineColor);
    type.Field("shadowOffset", &TextStyle::shadowOffset);
    type.Field("shadowColor", &TextStyle::shadowColor);
}

} // namespace Velder
