#include "game/meta/widgets/frame_fits_list.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling/recycling_view.h"

#include <algorithm>

using namespace Velder;

void FrameFitsList::Describe(TypeBuilder<FrameFitsList>& type) {
    type.Field("lists", &FrameFitsList::lists);
    type.Field("leastHeight", &FrameFitsList::leastHeight);
}
VELDER_REGISTER(FrameFitsList);

void FrameFitsList::LateUpdate() {
    const Ref<RectTransform> frame = GetRectTransform();
    Vector2 size = frame->SizeDelta();
    // Another height than the one fitted last comes from the window's own layout, as a screen turns.
    if (size.y != _fitted) {
        _given = size.y;
    }
    const Ref<UprightPosition> upright = GetComponent<UprightPosition>();
    const auto setUp = [](const Ref<RecyclingView>& list) { return list && list->IsInitialized(); };
    const auto found = std::ranges::find_if(lists, setUp);
    if (!(upright ? upright->IsUpright() : Screen::Size().y > Screen::Size().x) || found == lists.end()) {
        _fitted = -1;
        return;
    }
    const Ref<RecyclingView>& list = *found;
    const float around = size.y - list->ViewLength();
    const float fitted = Maths::Clamp(around + list->CellsLength(), std::min(leastHeight, _given), _given);
    _fitted = fitted;
    if (fitted != size.y) {
        size.y = fitted;
        frame->SetSizeDelta(size);
    }
}
