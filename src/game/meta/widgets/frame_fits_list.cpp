#include "game/meta/widgets/frame_fits_list.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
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
    type.Field("glide", &FrameFitsList::glide);
}
VELDER_REGISTER(FrameFitsList);

Ref<RecyclingView> FrameFitsList::SizingList() const {
    const auto setUp = [](const Ref<RecyclingView>& list) { return list && list->IsInitialized(); };
    const auto shows = [&setUp](const Ref<RecyclingView>& list) {
        return setUp(list) && list->Entity()->IsActiveInHierarchy();
    };
    if (const auto found = std::ranges::find_if(lists, shows); found != lists.end()) {
        return *found;
    }
    const auto found = std::ranges::find_if(lists, setUp);
    return found != lists.end() ? *found : nullptr;
}

void FrameFitsList::LateUpdate() {
    const Ref<RectTransform> frame = GetRectTransform();
    Vector2 size = frame->SizeDelta();
    // Another height than the one fitted last comes from the window's own layout, as a screen turns.
    if (size.y != _fitted) {
        _given = size.y;
        _glided = -1;
    }
    const Ref<UprightPosition> upright = GetComponent<UprightPosition>();
    const Ref<RecyclingView> list = SizingList();
    if (!(upright ? upright->IsUpright() : Screen::Size().y > Screen::Size().x) || !list) {
        _fitted = -1;
        _showing = nullptr;
        return;
    }
    const float around = size.y - list->ViewLength();
    const float target = Maths::Clamp(around + list->CellsLength(), std::min(leastHeight, _given), _given);
    if (list->Entity()->IsActiveInHierarchy()) {
        const Ref<RecyclingView> before = _showing;
        if (before && before != list && _fitted >= 0 && glide > 0) {
            _glideFrom = size.y;
            _glided = 0;
        }
        _showing = list;
    }
    float fitted = target;
    if (_glided >= 0) {
        _glided += Time::UnscaledDeltaTime();
        const float progress = std::min(_glided / glide, 1.f);
        // Eased out: quick at first, settling into its place.
        fitted = Maths::Lerp(_glideFrom, target, 1 - (1 - progress) * (1 - progress));
        if (progress >= 1) {
            _glided = -1;
        }
    }
    _fitted = fitted;
    if (fitted != size.y) {
        size.y = fitted;
        frame->SetSizeDelta(size);
    }
}
