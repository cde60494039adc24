#include "engine/ui/canvas/canvas_group.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
VELDER_REGISTER(CanvasGroup);

bool CanvasGroup::AllowInteraction(const VelderEntity& entity) {
    for (const Ref<CanvasGroup>& group : entity.GetComponentsInParent<CanvasGroup>()) {
        if (group->IsEnabled() && (!group->interactable || group->ignoreParentGroups)) {
            return group->interactable;
        }
    }
    return true;
}

void CanvasGroup::Modify(CanvasState& state) const {
    if (ignoreParentGroups) {
        state.alpha = 1;
        state.blocksRaycasts = true;
    }
    state.alpha *= Maths::Clamp01(alpha);
    state.blocksRaycasts = state.blocksRaycasts && blocksRaycasts;
}

} // namespace Velder
