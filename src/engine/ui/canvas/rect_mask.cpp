/*
 * Narrows the clip that a canvas walk carries downwards, measured in the root's space.
 */
#include "engine/ui/canvas/rect_mask.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/rect_transform_utility.h"

namespace Velder {

VELDER_REGISTER(RectMask);

void RectMask::Modify(CanvasState& state) const {
    const Rect area = RectTransformUtility::RelativeRect(*state.root, *GetRectTransform());
    // Nested masks leave only the part they share.
    state.clip = state.clip ? state.clip->Intersection(area) : area;
}

} // namespace Velder
