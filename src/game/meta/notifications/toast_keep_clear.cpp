/*
 * Gathers the screen rectangles of the marks anew at each call, so a mark that has moved since is
 * measured where it stands now.
 */
#include "game/meta/notifications/toast_keep_clear.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

using namespace Velder;

VELDER_REGISTER(ToastKeepClear);

std::vector<Rect> ToastKeepClear::MarkedAreas() {
    std::vector<Rect> areas;
    for (const Ref<ToastKeepClear>& mark : FindObjectsOfType<ToastKeepClear>()) {
        // A disabled or inactive mark adds no rectangle.
        if (const Ref<RectTransform> rect = mark->GetRectTransform(); rect && mark->IsActiveAndEnabled()) {
            areas.push_back(RectTransformUtility::ScreenRect(*rect));
        }
    }
    return areas;
}
