#include "game/meta/map/elements/far_islet.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "game/meta/hud/hud_tile_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Velder;

namespace {

/// A fade in or out takes this long.
constexpr float kFadeSeconds = 0.3f;
/// A view that moves less than this in a frame, in world units, stands still: a pan's glide dies away slowly.
constexpr float kStillDistance = 1e-3f;

} // namespace

VELDER_REGISTER(FarIslet);

void FarIslet::Awake() {
    _sprite = GetComponent<SpriteRenderer>();
    _shownAlpha = _sprite ? _sprite->color.a : 1;
    _alpha = _shownAlpha;
}

bool FarIslet::StandsClear() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !_sprite) {
        return true;
    }
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : BoxCorners(_sprite->WorldBounds())) {
        const Vector3 point = camera->WorldToScreenPoint(corner);
        low = Vector2::Min(low, point.XY());
        high = Vector2::Max(high, point.XY());
    }
    const Rect area = Rect::MinMax(low, high);
    const Rect screen = Rect::MinMax({}, Screen::Size());
    if (!area.Overlaps(screen)) {
        // Out of view it may as well show: it comes in with the next pan, or not at all.
        return true;
    }
    if (!screen.Holds(area)) {
        return false;
    }
    const Ref<HUDTileMap> hud = Hud();
    if (!hud) {
        return true;
    }
    return std::ranges::none_of(hud->PartsOnScreen(), [&](const Rect& part) { return area.Overlaps(part); });
}

Ref<HUDTileMap> FarIslet::Hud() const {
    return _hud.Get([] { return Weak<HUDTileMap>(FindObjectOfType<HUDTileMap>()); });
}

void FarIslet::LateUpdate() {
    if (!_sprite) {
        return;
    }
    // Asked again only once the view or the screen has changed, or the HUD's buttons have come or gone, and once
    // more the frame after: the HUD lays its buttons out for a new shape of screen after this has asked, and a window
    // widened to 21:9 had left the left islet behind the missions button, judged clear of where it stood before.
    // While the view moves over the same screen, as a pan or a flight takes it, it is asked nothing: the islands go
    // past the screen's edges as it moves, and an islet that faded out and in beside them drew the eye to the sky at
    // every pan. It fades where the view comes to rest.
    if (const Ref<Camera> camera = Camera::Main()) {
        const Ref<HUDTileMap> hud = Hud();
        const View view{camera->GetTransform()->Position(), camera->orthographicSize, Screen::Size(),
                        Transform::StructureVersion(), hud ? hud->PartsShown() : 0};
        const bool moving =
            view.screen == _lastFrame.screen && ((view.position - _lastFrame.position).Magnitude() > kStillDistance ||
                                                 std::abs(view.size - _lastFrame.size) > kStillDistance);
        _lastFrame = view;
        if (!moving && (view != _judgedFor || _judgeAgain)) {
            _judgeAgain = view != _judgedFor;
            _judgedFor = view;
            _shown = StandsClear();
        }
    }
    const float target = _shown ? _shownAlpha : 0;
    _alpha = Maths::MoveTowards(_alpha, target, _shownAlpha * Time::DeltaTime() / kFadeSeconds);
    _sprite->SetAlpha(_alpha);
}
