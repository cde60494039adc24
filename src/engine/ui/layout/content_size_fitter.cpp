/*
 * Sets the rectangle's own size, per axis, to the minimum or preferred size that `LayoutUtility`
 * finds among the layout elements on the same entity. Those elements must have been measured on
 * that axis before, which the rebuilder does ahead of its arranging pass.
 */
#include "engine/ui/layout/content_size_fitter.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/layout/layout_utility.h"

namespace Velder {

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
    type.Property("horizontalFit", &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit);
    type.Property("verticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit);
}
VELDER_REGISTER(ContentSizeFitter);

void ContentSizeFitter::FitAxis(int axis, FitMode mode) {
    // An unconstrained axis keeps the size that something else gave it.
    if (mode != FitMode::Unconstrained) {
        RectTransform& rect = *GetRectTransform();
        rect.SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                                      : LayoutUtility::GetPreferredSize(rect, axis));
    }
}

} // namespace Velder
