#include "engine/ui/layout/beside_a_window.h"

#include "engine/core/maths/geometry.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/selectable.h"

#include <algorithm>

namespace Velder {

void BesideAWindow::Describe(TypeBuilder<BesideAWindow>& type) {
    type.Field("window", &BesideAWindow::_window);
    type.Field("right", &BesideAWindow::_right);
    type.Field("margin", &BesideAWindow::_margin);
    type.Field("ground", &BesideAWindow::_ground);
    type.Field("tallest", &BesideAWindow::_tallest);
    type.Field("least", &BesideAWindow::_least);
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
    const float beside = std::min({_tallest, besideWidth / aspect, window.YMax() - floor});
    const float belowWidth = room.width / 2 - 1.5f * _margin;
    const float below = std::min({_tallest, belowWidth / aspect, window.y - _margin - floor});
    float height = std::max({beside, below, 0.f});
    const float side = _right ? 1.f : -1.f;
    float centre = beside >= below ? (_right ? (window.XMax() + room.XMax()) / 2 : (room.x + window.x) / 2)
                                   : room.Center().x + side * (_margin / 2 + belowWidth / 2);
    if (height < _least) {
        const float tallest = std::min({_least, _tallest, window.YMax() - floor});
        if (const float over = HeightReachingOver(room, floor, aspect, tallest, WindowsParts(window)); over > height) {
            height = over;
            centre = _right ? room.XMax() - _margin - height * aspect / 2 : room.x + _margin + height * aspect / 2;
        }
    }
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
    _placedFor = Screen::Size();
    const Ref<Canvas> canvas = screen->Entity()->GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    // The canvas's scale fits the window as it stands, which the screen's new shape may move.
    const Ref<Canvas> root = canvas->RootCanvas();
    root->FitToScreen();
    for (const Ref<UprightPosition>& part : _window->Entity()->GetComponentsInChildren<UprightPosition>()) {
        part->FollowTheParentsShape();
    }
    root->FitToScreen();
}

float BesideAWindow::HeightReachingOver(const Rect& room, float floor, float aspect, float tallest,
                                        const std::vector<Rect>& parts) const {
    const float outer = _right ? room.XMax() - _margin : room.x + _margin;
    const auto fits = [&](float height) {
        const float width = height * aspect;
        const Rect kept{(_right ? outer - width : outer) - _margin, floor - _margin, width + 2 * _margin,
                        height + 2 * _margin};
        return width <= room.width / 2 - 1.5f * _margin &&
               std::ranges::none_of(parts, [&](const Rect& part) { return part.Overlaps(kept); });
    };
    if (tallest <= 0 || fits(tallest)) {
        return std::max(tallest, 0.f);
    }
    // A shorter picture, standing in the same corner, covers a part of what a taller one covers.
    float low = 0;
    float high = tallest;
    for (int step = 0; step < 20; ++step) {
        const float middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

std::vector<Rect> BesideAWindow::WindowsParts(const Rect& window) const {
    // On the screen the window may be scaled by its entrance: its parts are read off its picture there, in shares of
    // its rectangle, and put back into its rectangle at rest.
    const Rect shown = RectTransformUtility::ScreenRect(*_window);
    std::vector<Rect> parts;
    if (shown.width <= 0 || shown.height <= 0) {
        return parts;
    }
    const auto atRest = [&](const RectTransform& rect) {
        const Rect part = RectTransformUtility::ScreenRect(rect);
        const Vector2 scale{window.width / shown.width, window.height / shown.height};
        const Vector2 min = window.Min() + (part.Min() - shown.Min()) * scale;
        parts.push_back(Rect::MinMax(min, min + part.Size() * scale));
    };
    for (const Ref<Selectable>& button : _window->Entity()->GetComponentsInChildren<Selectable>()) {
        atRest(*button->GetRectTransform());
    }
    for (const Ref<Label>& text : _window->Entity()->GetComponentsInChildren<Label>()) {
        atRest(*text->GetRectTransform());
    }
    return parts;
}

} // namespace Velder
