/*
 * Sees that a UI component's entity has a rectangle, and marks it for layout while it still
 * exists.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/ui/layout/layout_rebuilder.h"

namespace Velder {

void UIBehaviour::OnAdded() {
    RectTransform::Of(Entity());
}

void UIBehaviour::SetLayoutDirty() {
    if (!IsDestroyed() && Entity()) {
        LayoutRebuilder::MarkLayoutForRebuild(*GetRectTransform());
    }
}

} // namespace Velder
