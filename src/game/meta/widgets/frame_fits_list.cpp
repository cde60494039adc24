#include "game/meta/widgets/frame_fits_list.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling/recycling_view.h"

#include <algorithm>

using namespace Velder;

void FrameFitsList::Describe(TypeBuilder<FrameFitsList>& type) {
    type.Field("lists", &FrameFitsList::lists);
    type.Field("leastHeight", &FrameFitsList::leastHeight);
    type.Field("glide", &FrameFitsList::glide);
    type.Field("leastHeightAtSquare", &FrameFitsList::leastHeightAtSquare);
    type.Field("fitsAcross", &FrameFitsList::fitsAcross);
    type.Field("heightAtSquare", &FrameFitsList::heightAtSquare);
    type.Field("topRoom", &FrameFitsList::topRoom);
    type.Field("topRoomGiven", &FrameFitsList::topRoomGiven);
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

void FrameFitsList::Awake() {
    _woke = GetRectTransform()->SizeDelta();
    const Ref<CanvasScaler> scaler = GetComponentInParent<CanvasScaler>();
    _scaler = scaler && scaler->content == GetRectTransform() ? scaler : nullptr;
    if (topRoom) {
        _topRoomWoke = topRoom->OffsetMax().y;
    }
}

float FrameFitsList::GivenHeight() const {
    const Ref<UprightPosition> upright = GetComponent<UprightPosition>();
    const float placed = (upright ? upright->PlacedSizeDelta() : _woke).y;
    if (heightAtSquare <= placed) {
        return placed;
    }
    // Upright the layout's height grows from its height across as the screen narrows: the window keeps the square
    // screen's height until that passes it.
    if (IsUpright()) {
        return heightAtSquare;
    }
    // No taller than keeps the window at the scale that the screen gives it: where the screen's height would set a
    // smaller one, the window's texts would read smaller with more messages than with fewer.
    const float tallest = _scaler ? std::max(placed, _scaler->TallestContentAcross(Screen::Size())) : placed;
    return std::min(Maths::Lerp(placed, heightAtSquare, CanvasScaler::SquareShare(Room())), tallest);
}

Vector2 FrameFitsList::Room() const {
    const Ref<RectTransform> parent = GetTransform()->Parent().As<RectTransform>();
    return parent ? parent->Size() : Screen::Size();
}

bool FrameFitsList::IsUpright() const {
    const Ref<UprightPosition> upright = GetComponent<UprightPosition>();
    return upright ? upright->IsUpright() : Room().y > Room().x;
}

float FrameFitsList::Share() const {
    if (IsUpright() || fitsAcross) {
        return 1;
    }
    return leastHeightAtSquare > 0 ? CanvasScaler::SquareShare(Room()) : 0;
}

float FrameFitsList::LeastHeight() const {
    if (leastHeightAtSquare <= 0) {
        return leastHeight;
    }
    return IsUpright() ? Maths::Lerp(leastHeightAtSquare, leastHeight, CanvasScaler::UprightShare(Room()))
                       : leastHeightAtSquare;
}

void FrameFitsList::LateUpdate() {
    // A screen turned in this frame: the canvas takes the new shape first, which it otherwise takes only as it is
    // drawn, so that the window is not fitted for one frame to the shape that the screen had, a window turned across
    // standing as short as upright.
    if (Screen::Size() != _fittedFor) {
        _fittedFor = Screen::Size();
        if (const Ref<Canvas> canvas = GetComponentInParent<Canvas>()) {
            canvas->RootCanvas()->FitToScreen();
        }
    }
    // The window's own layout first, as the screen's shape asks for it, so that the fit starts from its height.
    if (const Ref<UprightPosition> upright = GetComponent<UprightPosition>()) {
        upright->FollowTheParentsShape();
    }
    const Ref<RectTransform> frame = GetRectTransform();
    Vector2 size = frame->SizeDelta();
    const float given = GivenHeight();
    if (given != _given) {
        _given = given;
        _glided = -1;
    }
    const Ref<RecyclingView> list = SizingList();
    const float share = Share();
    if (share <= 0 || !list) {
        // Back to the layout's height, which nothing else gives back where the window keeps its place across.
        if (_fitted >= 0 && size.y != _given) {
            size.y = _given;
            frame->SetSizeDelta(size);
        }
        _fitted = -1;
        _showing = nullptr;
        if (topRoom && topRoom->OffsetMax().y != _topRoomWoke) {
            topRoom->SetOffsetMax({topRoom->OffsetMax().x, _topRoomWoke});
        }
        return;
    }
    // Measured as the window woke, with its top room where it stood.
    const float raised = topRoom ? topRoom->OffsetMax().y - _topRoomWoke : 0;
    const float around = size.y - list->ViewLength() + raised;
    const float needs = around + list->CellsLength();
    const float fits = Maths::Clamp(needs, std::min(LeastHeight(), _given), _given);
    const float target = Maths::Lerp(_given, fits, share);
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
    RaiseTopRoom(needs, fitted, raised);
}

void FrameFitsList::RaiseTopRoom(float needs, float fitted, float raised) {
    if (!topRoom || topRoomGiven <= 0) {
        return;
    }
    // From 4:3, whose share is 0, to 5:4, whose height over width is 0.8.
    constexpr float kInFullFromShare = 0.2f;
    const bool wholeSomewhere = needs <= std::max(heightAtSquare, _given);
    const float comesIn = IsUpright() ? 0 : std::clamp(CanvasScaler::SquareShare(Room()) / kInFullFromShare, 0.f, 1.f);
    const float raise = wholeSomewhere ? std::clamp(needs - fitted, 0.f, topRoomGiven) * comesIn : 0;
    if (raise != raised) {
        Vector2 top = topRoom->OffsetMax();
        top.y = _topRoomWoke + raise;
        topRoom->SetOffsetMax(top);
    }
}
