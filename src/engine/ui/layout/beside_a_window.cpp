/*
 * Works out how tall the picture could stand beside the window and below it, and places it where
 * it is taller. Everything is measured in the space of the parent, so nothing is placed unless
 * picture and window share one. The screen's size and the window's own position are brought up to
 * date before the window is measured.
 */
#include "engine/ui/layout/beside_a_window.h"

#include "engine/core/maths/geometry.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace Velder {

void BesideAWindow::Describe(TypeBuilder<BesideAWindow>& type) {
    type.Field("window", &BesideAWindow::_window);
    type.Field("right", &BesideAWindow::_right);
    type.Field("margin", &BesideAWindow::_margin);
    type.Field("ground", &BesideAWindow::_ground);
    type.Field("tallest", &BesideAWindow::_tallest);
}
VELDER_REGISTER(BesideAWindow);

void BesideAWindow::LateUpdate() {
    Place();
}

void BesideAWindow::Place() {
    const Ref<RectTransform> self = GetRectTransform();
    const Ref<RectTransform> screen = GetTransform()->Parent().As<RectTransform>();
    const Ref<Image> picture = GetComponent<Image>();
    if (!_window || !screen || !picture || _window->GetTransform()->Parent().Get() != screen.Get()) {
        return;
    }
    FollowTheScreen(screen);
    // A window that stands otherwise upright may not have moved yet in this frame.
    if (const Ref<UprightPosition> upright = _window->GetComponent<UprightPosition>()) {
        upright->FollowTheParentsShape();
    }
    const Vector2 native = picture->NativeSize();
    if (native.x <= 0 || native.y <= 0) {
        return;
    }
    const float aspect = native.x / native.y;
    const Rect room = screen->GetRect();
    const Vector2 at = _window->GetRect().Min() + _window->GetTransform()->LocalPosition().XY();
    const Rect window{at.x, at.y, _window->GetRect().width, _window->GetRect().height};
    const float floor = room.y + _ground;
    const float besideWidth = (_right ? room.XMax() - window.XMax() : window.x - room.x) - 2 * _margin;
    // The last limit keeps the picture's top no higher than the window's.
    const float beside = std::min({_tallest, besideWidth / aspect, window.YMax() - floor});
    // Half the room less a margin at the screen's side and half a margin at the middle, where a
    // picture on the other side leaves the other half. A room 800 wide with a margin of 8 gives
    // 400 - 12 = 388, centred 4 + 194 = 198 from the middle, which spans 4 to 392.
    const float belowWidth = room.width / 2 - 1.5f * _margin;
    const float below = std::min({_tallest, belowWidth / aspect, window.y - _margin - floor});
    // With no room in either place the picture shrinks to nothing instead of taking a negative
    // size.
    const float height = std::max({beside, below, 0.f});
    const float side = _right ? 1.f : -1.f;
    const float centre = beside >= below ? (_right ? (window.XMax() + room.XMax()) / 2 : (room.x + window.x) / 2)
                                         : room.Center().x + side * (_margin / 2 + belowWidth / 2);
    // Anchored to one point at the parent's centre, the size delta is the picture's size, and with
    // the pivot at its foot the position is where it stands, counted from that centre.
    self->SetAnchorMin({0.5f, 0.5f});
    self->SetAnchorMax({0.5f, 0.5f});
    self->SetPivot({0.5f, 0});
    self->SetSizeDelta({height * aspect, height});
    self->SetAnchoredPosition({centre - room.Center().x, floor - room.Center().y});
}

void BesideAWindow::FollowTheScreen(const Ref<RectTransform>& screen) {
    if (Screen::Size() == _placedFor) {
        return;
    }
    // Noted before the canvas is looked up, so the work below is tried once for each change of
    // size and not in every frame.
    _placedFor = Screen::Size();
    const Ref<Canvas> canvas = screen->Entity()->GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    // The canvas's scale fits the window as it stands, which the screen's new shape may move.
    const Ref<Canvas> root = canvas->RootCanvas();
    // The first fit gives the parts their parent's new shape to follow; the second counts the
    // window where they have then put it.
    root->FitToScreen();
    for (const Ref<UprightPosition>& part : _window->Entity()->GetComponentsInChildren<UprightPosition>()) {
        part->FollowTheParentsShape();
    }
    root->FitToScreen();
}

} // namespace Velder
