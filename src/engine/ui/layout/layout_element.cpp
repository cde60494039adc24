/*
 * Registers the element's settings under the property names by which they are described, each with
 * its getter and setter. Widths and heights are separate properties here, although each pair
 * shares one vector in the component, indexed by axis when a layout asks for it.
 */
#include "engine/ui/layout/layout_element.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Property("ignoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout);
    type.Property("minWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth);
    type.Property("minHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight);
    type.Property("preferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth);
    type.Property("preferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight);
    type.Property("flexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth);
    type.Property("flexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight);
}
VELDER_REGISTER(LayoutElement);

} // namespace Velder
