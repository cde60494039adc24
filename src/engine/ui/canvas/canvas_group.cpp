/*
 * Dims, locks or opens to pointers the UI at and below a group.
 */
#include "engine/ui/canvas/canvas_group.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    type.Property("ignoreParentGroups", &CanvasGroup::IgnoresParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}
VELDER_REGISTER(CanvasGroup);

bool CanvasGroup::AllowInteraction(const VelderEntity& entity) {
    for (const Ref<CanvasGroup>& group : entity.GetComponentsInParent<CanvasGroup>()) {
        // The first enabled group that is locked or ignores its parents decides, so an
        // interactable one that ignores them overrides a lock above.
        if (group->IsEnabled() && (!group->interactable || group->_ignoreParentGroups)) {
            return group->interactable;
        }
    }
    return true;
}

void CanvasGroup::Modify(CanvasState& state) const {
    // Drops what was inherited before its own values apply: under 0.5, an alpha of 0.8 gives 0.4,
    // or 0.8 when ignoring.
    if (_ignoreParentGroups) {
        state.alpha = 1;
        state.blocksRaycasts = true;
    }
    state.alpha *= Maths::Clamp01(alpha);
    state.blocksRaycasts = state.blocksRaycasts && _blocksRaycasts;
}

} // namespace Velder
