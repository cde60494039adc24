#include "game/meta/notifications/notification_in_game_controller.h"

#include "engine/animation/animation_player.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/routine.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/notifications/toast_keep_clear.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

/// How much of what is marked the area covers; a mark that it only touches counts for nothing.
float Covered(const Rect& area, const std::vector<Rect>& marks) {
    constexpr float kTouching = 0.01f;
    float sum = 0;
    for (const Rect& mark : marks) {
        const Rect both = mark.Intersection(area);
        sum += both.width > kTouching && both.height > kTouching ? both.width * both.height : 0;
    }
    return sum;
}

/// Where a toast of `length` may start along one side of the screen, between `low` and `high`, kept `gap` from the
/// marks that span `spans` there: where it is wanted, the ends, and where its grown sides meet a mark's sides.
/// Between two of these the area that it covers of each mark, and its way from where it is wanted, change evenly,
/// so the place that covers least, and of those the nearest, has both of its corner's coordinates among them.
std::vector<float> Stops(float wanted, float low, float high, float length, float gap,
                         const std::vector<Vector2>& spans) {
    std::vector<float> stops;
    if (high < low) {
        return stops;
    }
    stops = {std::clamp(wanted, low, high), low, high};
    for (const Vector2 span : spans) {
        for (const float stop : {span.x - length - gap, span.y - length - gap, span.x + gap, span.y + gap}) {
            if (stop > low && stop < high) {
                stops.push_back(stop);
            }
        }
    }
    std::ranges::sort(stops);
    const auto repeated = std::ranges::unique(stops);
    stops.erase(repeated.begin(), repeated.end());
    return stops;
}

/// The resource bar of the map that is loaded, shown or hidden under a window; none in a level.
Ref<HUDPlayerResources> MapResourceBar() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    if (!hub) {
        return nullptr;
    }
    const Ref<HUDTileMap> story = hub->MapManager ? hub->MapManager->HUDTileMap : nullptr;
    const Ref<HUDTileMap> dragons = hub->MapCoreManager ? hub->MapCoreManager->HUDTileMap : nullptr;
    const Ref<HUDTileMap> hud = story ? story : dragons;
    const Ref<HUDPlayerResources> bar = hud ? hud->ResourceBar() : nullptr;
    // Hidden under a window, the HUD is neither fitted to the screen nor laid out as the screen changes: after a
    // resize its bar would measure as it stood on the screen's last shape while it showed, scaled for the new one,
    // in one row where it now takes two.
    if (const Ref<Canvas> canvas =
            bar && !hud->Entity()->IsActiveInHierarchy() ? hud->GetComponent<Canvas>() : nullptr) {
        canvas->RootCanvas()->FitToScreenWhileHidden();
        LayoutRebuilder::ForceRebuildLayoutWhileHidden(*bar->GetTransform().As<RectTransform>());
    }
    return bar;
}

} // namespace

void NotificationInGame::Describe(TypeBuilder<NotificationInGame>& type) {
    type.Field("_text", &NotificationInGame::_text);
    type.Field("_secondsPerLetter", &NotificationInGame::_secondsPerLetter);
    type.Method("Hold", &NotificationInGame::Hold);
    type.Method("Finish", &NotificationInGame::Finish);
}
VELDER_REGISTER(NotificationInGame);

void NotificationInGame::SetText(const std::string& text) {
    _text->SetText(text);
    // Letters, not bytes: an accented one takes two.
    _letters = static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

void NotificationInGame::Unfit() {
    if (!_fitted) {
        return;
    }
    const Ref<RectTransform> rect = GetTransform().As<RectTransform>();
    rect->SetSizeWithCurrentAnchors(0, _fitted->x);
    rect->SetSizeWithCurrentAnchors(1, _fitted->y);
    if (_text && _fontSize > 0) {
        _text->SetFontSize(_fontSize);
    }
    _fitted.reset();
}

float NotificationInGame::FitTo(float width, float leastHeight, float letters) {
    const Ref<RectTransform> rect = GetTransform().As<RectTransform>();
    if (!_fitted) {
        _fitted = rect->GetRect().Size();
    }
    rect->SetSizeWithCurrentAnchors(0, width);
    float height = leastHeight;
    if (const Ref<RectTransform> text = _text ? _text->GetRectTransform() : nullptr) {
        if (_fontSize <= 0) {
            _fontSize = _text->FontSize();
        }
        _text->SetFontSize(_fontSize * letters);
        // The text's margins inside the toast, and the height that it takes at its width there.
        const float margins = rect->GetRect().height - text->GetRect().height;
        height = std::max(leastHeight, _text->PreferredHeight() + margins);
    }
    rect->SetSizeWithCurrentAnchors(1, height);
    return height;
}

float NotificationInGame::WidthOnOneLine() const {
    const Ref<RectTransform> rect = GetTransform().As<RectTransform>();
    const Ref<RectTransform> text = _text ? _text->GetRectTransform() : nullptr;
    if (!text) {
        return rect->GetRect().width;
    }
    TextStyle style = _text->Style();
    style.fontSize = _fontSize > 0 ? _fontSize : style.fontSize;
    return TextLayout::Measure(_text->Text(), style).x + rect->GetRect().width - text->GetRect().width;
}

void NotificationInGame::Hold() {
    if (_secondsPerLetter > 0 && _letters > 0) {
        StartRoutine(HoldFor(_secondsPerLetter * static_cast<float>(_letters)));
    }
}

Routine NotificationInGame::HoldFor(float seconds) {
    // A halted player keeps the toast as it stands, in view; the toast's own clock ignores the game's time scale.
    const Ref<AnimationPlayer> player = GetComponent<AnimationPlayer>();
    if (!player) {
        co_return;
    }
    player->SetEnabled(false);
    co_yield WaitRealSeconds{seconds};
    player->SetEnabled(true);
}

void NotificationInGameController::Describe(TypeBuilder<NotificationInGameController>& type) {
    type.Field("_notificationPrefab", &NotificationInGameController::_notificationPrefab);
    type.Field("_parent", &NotificationInGameController::_parent);
    type.Field("_uprightPlace", &NotificationInGameController::_uprightPlace);
    type.Field("_uprightWidth", &NotificationInGameController::_uprightWidth);
}
VELDER_REGISTER(NotificationInGameController);

void NotificationInGameController::ShowNotification(const std::string& message) {
    // A text that is on screen or waiting already is not said twice: a button pressed again and again, each press
    // a second after the last, would keep the same toast coming long after its screen has closed.
    if ((_active && _shown == message) || std::ranges::find(_pending, message) != _pending.end()) {
        return;
    }
    _pending.push_back(message);
    if (!_active) {
        ShowNext();
    }
}

void NotificationInGameController::ClearNotification() {
    _pending.clear();
    OnNotificationCompleted();
}

void NotificationInGameController::OnNotificationCompleted() {
    if (const Ref<NotificationInGame> finished = std::exchange(_active, nullptr)) {
        Destroy(finished->Entity());
    }
    _placedFor = nullptr;
    if (!_pending.empty()) {
        ShowNext();
    }
}

void NotificationInGameController::ShowNext() {
    _active = Instantiate(_notificationPrefab, _parent);
    _shown = _pending.front();
    _active->SetText(_shown);
    _pending.erase(_pending.begin());
    _active->OnFinish = {this, &NotificationInGameController::OnNotificationCompleted};
    _active->GetTransform()->SetLocalPosition(Vector3::Zero);
    _active->GetTransform()->SetLocalScale(Vector3::One);
    _active->Entity()->SetActive(true);
    // A new toast starts in its own place, however the one before it went.
    _glide = 0;
    TakePlace();
}

Ref<Tessaro::GUIControl::StackNode> NotificationInGameController::TopWindow() const {
    const Ref<Tessaro::GUIControl::UIStackController> stack = _stack;
    const auto top = stack ? stack->Top() : nullptr;
    return Tessaro::GUIControl::StackNode::IsValid(top) && top->VelderEntity->IsActiveInHierarchy() ? top : nullptr;
}

void NotificationInGameController::LateUpdate() {
    const Ref<RectTransform> place = _parent.As<RectTransform>();
    if (!_active || !place) {
        return;
    }
    // A screen that changes its shape moves the bar and what the toast keeps clear of: a frame later, once the
    // windows have been laid out for the new shape, the toast takes its place anew, where a toast shown then stands.
    if (const Vector2 screen = Screen::Size(); screen != _placedOn) {
        if (screen == _turnedTo) {
            TakePlace();
            _glide = 0;
        }
        _turnedTo = screen;
    }
    // The shop closes while its thanks for a purchase still show under its ribbon: the toast goes up to where it
    // stands over the map, as it does when another window comes over it.
    if (TopWindow() != _placedFor) {
        const float from = place->LocalPosition().y;
        TakePlace();
        _glide = from - _placedY;
    }
    if (_glide == 0) {
        return;
    }
    // Half of the way left in every twentieth of a second, on the toast's own clock, which ignores the time scale.
    constexpr float kHalfLife = 0.05f;
    constexpr float kNear = 0.5f;
    _glide *= std::exp2(-Time::UnscaledDeltaTime() / kHalfLife);
    if (std::abs(_glide) < kNear) {
        _glide = 0;
    }
    Vector3 position = place->LocalPosition();
    position.y = _placedY + _glide;
    place->SetLocalPosition(position);
}

void NotificationInGameController::TakePlace() {
    _placedOn = Screen::Size();
    _turnedTo = _placedOn;
    KeepClearOfTitle();
    KeepClearOfMarks();
}

void NotificationInGameController::KeepClearOfTitle() {
    // The toast's own animation moves it; its place is its parent's.
    const Ref<RectTransform> place = _parent.As<RectTransform>();
    if (!place) {
        return;
    }
    if (!_home) {
        _home = place->AnchoredPosition();
        _homeSize = place->GetRect().Size();
    }
    const Vector2 size = HomeSize();
    if (place->GetRect().Size() != size) {
        place->SetSizeWithCurrentAnchors(0, size.x);
        place->SetSizeWithCurrentAnchors(1, size.y);
        if (_active) {
            _active->Unfit();
        }
    }
    // A wider toast is as tall as its text there, and never lower than the template's.
    if (_active && size.x != _homeSize->x) {
        place->SetSizeWithCurrentAnchors(1, _active->FitTo(size.x, size.y, 1));
    }
    _placedFor = TopWindow();
    // Where the resource bar takes two rows along the top, the toasts stand under both.
    const Ref<HUDPlayerResources> bar = MapResourceBar();
    const bool twoRows = HUDPlayerResources::TakesTwoRows(bar);
    place->SetAnchoredPosition(twoRows && _uprightPlace != Vector2{} ? _uprightPlace : *_home);
    // A toast taller than the template's keeps its top where the template's stands.
    if (const float taller = place->GetRect().height - _homeSize->y; taller > 0) {
        place->SetAnchoredPosition(place->AnchoredPosition() - Vector2{0, taller / 2});
    }
    // Screen pixels count up from the bottom; the toast's own units may be larger or smaller than pixels.
    const auto moveUp = [&](float pixels, const Rect& seen) {
        Vector3 position = place->LocalPosition();
        position.y += pixels * place->GetRect().height / seen.height;
        place->SetLocalPosition(position);
        _placedY = position.y;
    };
    _placedY = place->LocalPosition().y;
    Rect seen = RectTransformUtility::ScreenRect(*place);
    if (seen.height <= 0) {
        return;
    }
    // Under one row of counters the toast's top meets the row's lower edge; on some shapes the template's place alone
    // would put it a few pixels over the row. Where the time to the next life, under the lives, reaches over the
    // toast's columns, it stands under that.
    if (const float row = bar ? bar->LowestOnScreenOver(seen.x, seen.XMax()) : seen.YMax();
        !twoRows && seen.YMax() > row) {
        moveUp(row - seen.YMax(), seen);
        seen = RectTransformUtility::ScreenRect(*place);
    }
    const Ref<Tessaro::GUIControl::StackNode> top = _placedFor;
    if (!top) {
        return;
    }
    const Ref<Transform> ribbon = top->VelderEntity->GetTransform()->Find("Frame/Ribbon");
    const Ref<RectTransform> title = ribbon ? ribbon.As<RectTransform>() : nullptr;
    if (!title || !title->Entity()->IsActiveInHierarchy()) {
        return;
    }
    const Rect header = RectTransformUtility::ScreenRect(*title);
    if (!header.Overlaps(seen)) {
        return;
    }
    const float gap = seen.height / 8;
    // Above the title the toast goes no higher than the bar's counters: the window over them may close while the
    // toast still shows, as the shop does once a purchase has arrived.
    const float ceiling = bar ? bar->LowestOnScreen() : static_cast<float>(Screen::Height());
    const float roomAbove = ceiling - header.YMax();
    const float bottom = roomAbove >= seen.height + 2 * gap ? header.YMax() + gap : header.y - gap - seen.height;
    moveUp(bottom - seen.y, seen);
}

Vector2 NotificationInGameController::HomeSize() const {
    const Ref<RectTransform> screen = GetTransform().As<RectTransform>();
    if (!_homeSize || _uprightWidth <= 0 || !screen || Screen::Height() <= Screen::Width()) {
        return _homeSize.value_or(Vector2{});
    }
    // The room across the screen, less a margin as high as a quarter of the toast on each side; a short text keeps
    // the template's width.
    const float room = screen->GetRect().width - _homeSize->y / 2;
    const float wanted = _active ? std::ceil(_active->WidthOnOneLine()) : _homeSize->x;
    return {std::max(_homeSize->x, std::min({_uprightWidth, room, wanted})), _homeSize->y};
}

void NotificationInGameController::KeepClearOfMarks() {
    const Ref<RectTransform> place = _parent.As<RectTransform>();
    const Ref<NotificationInGame> toast = _active;
    if (!place || !toast || !_homeSize) {
        return;
    }
    const std::vector<Rect> marks = ToastKeepClear::MarkedAreas();
    const auto clear = [&](const Rect& area) {
        return std::ranges::none_of(marks, [&](const Rect& mark) { return mark.Overlaps(area); });
    };
    const Rect seen = RectTransformUtility::ScreenRect(*place);
    if (marks.empty() || seen.height <= 0 || clear(seen)) {
        return;
    }
    const float pixelsAUnit = seen.height / place->GetRect().height;
    const Vector2 screen = Screen::Size();
    // A toast keeps a little room from the screen's edges, and from what it keeps clear of.
    const float gap = 0.15f * _homeSize->y * pixelsAUnit;
    const auto grown = [&](Rect area) {
        return Rect{area.x - gap, area.y - gap, area.width + 2 * gap, area.height + 2 * gap};
    };
    // The clear place nearest to where the toast was, as wide as one is found; on a screen with none, the place that
    // covers the least of what is marked, a marked rectangle being often larger than what it holds.
    struct Place {
        float width = 0;
        float height = 0;
        float letters = 1;
        float x = 0;
        float y = 0;
        float covered = 0;
        float away = 0;
    };
    std::optional<Place> best;
    std::vector<Vector2> across;
    std::vector<Vector2> upwards;
    for (const Rect& mark : marks) {
        across.emplace_back(mark.x, mark.XMax());
        upwards.emplace_back(mark.y, mark.YMax());
    }
    // Each width at the template's letters and at smaller ones, which take fewer lines; a narrow toast takes smaller
    // letters only.
    constexpr std::pair<float, float> kShapes[] = {{1, 1},         {1, 0.85f},     {0.85f, 1},
                                                   {0.85f, 0.85f}, {0.7f, 1},      {0.7f, 0.85f},
                                                   {0.55f, 0.85f}, {0.42f, 0.85f}, {0.34f, 0.75f}};
    for (const auto& [share, letters] : kShapes) {
        const float width = HomeSize().x * share;
        // As tall as its text there, not the template's height: a wide toast of two lines fits the low room under a
        // title.
        const float height = toast->FitTo(width, 0, letters);
        const Vector2 size = Vector2{width, height} * pixelsAUnit;
        // Under the middle of where the toast was, its top where that one's was.
        const Vector2 wanted{seen.Center().x - size.x / 2, seen.YMax() - size.y};
        const std::vector<float> xs = Stops(wanted.x, gap, screen.x - gap - size.x, size.x, gap, across);
        const std::vector<float> ys = Stops(wanted.y, gap, screen.y - gap - size.y, size.y, gap, upwards);
        for (const float x : xs) {
            for (const float y : ys) {
                const Place here{width,
                                 height,
                                 letters,
                                 x,
                                 y,
                                 Covered(grown({x, y, size.x, size.y}), marks),
                                 std::abs(x - wanted.x) + std::abs(y - wanted.y)};
                if (!best || here.covered < best->covered ||
                    (here.covered == best->covered && here.away < best->away)) {
                    best = here;
                }
            }
        }
        if (best && best->covered == 0) {
            break;
        }
    }
    if (best) {
        toast->FitTo(best->width, best->height, best->letters);
        place->SetSizeWithCurrentAnchors(0, best->width);
        place->SetSizeWithCurrentAnchors(1, best->height);
        // The place's pivot is its middle: it moves by as much as the middle of the toast moves.
        Vector3 position = place->LocalPosition();
        position.x += (best->x + best->width * pixelsAUnit / 2 - seen.Center().x) / pixelsAUnit;
        position.y += (best->y + best->height * pixelsAUnit / 2 - seen.Center().y) / pixelsAUnit;
        place->SetLocalPosition(position);
        _placedY = position.y;
        return;
    }
    toast->Unfit();
}
