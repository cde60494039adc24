#include "game/match3/dialogue/speech_bubble.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/colliders/physics.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/button.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/character.h"
#include "game/match3/dialogue/mentor_level.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/rules/control_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Velder;

VELDER_REGISTER(SpeechBubble);
VELDER_REGISTER(SpeechBubblePress);

void SpeechBubblePress::OnPointerDown(PointerEventData& pointer) {
    if (const Ref<SpeechBubble> own = bubble) {
        own->OnPress(pointer.position);
    }
}

void SpeechBubble::Describe(TypeBuilder<SpeechBubble>& type) {
    type.Field("spike", &SpeechBubble::spike);
    type.Field("frame", &SpeechBubble::frame);
    type.Field("label", &SpeechBubble::label);
    type.Field("clickHandler", &SpeechBubble::clickHandler);
}

void SpeechBubble::Initialize() {
    ILiveContent::Initialize();
    animator = GetComponent<ContentAnimator>();
    if (spike) {
        _spikeScale = spike->LocalScale();
        _spikePosition = spike->AnchoredPosition();
    }
    if (frame) {
        _framePosition = frame->AnchoredPosition();
        _frameSize = frame->SizeDelta();
    }
    if (label) {
        const Ref<RectTransform> text = label->GetRectTransform();
        _textMargins = {text->OffsetMin(), text->OffsetMax()};
    }
    if (clickHandler) {
        clickHandler->Entity()->SetActive(false);
        clickHandler->onClick.Add(this, &SpeechBubble::OnClick);
        Ref<SpeechBubblePress> press = clickHandler->GetComponent<SpeechBubblePress>();
        if (!press) {
            press = clickHandler->Entity()->AddComponent<SpeechBubblePress>();
        }
        press->bubble = this;
    }
}

std::vector<std::string> SpeechBubble::GetAnimationNames() const {
    return {"Show", "Hide"};
}

namespace {

/// Room kept between the bubble, the speaker and the screen's edges, in the canvas's units.
constexpr float BubbleMargin = 16;
/// Room kept between the bubble, with its spike, and what it leaves in sight, in the canvas's units, so that it
/// doesn't stand against the board's frame. It comes as near the speaker as its spike lets it.
constexpr float kRoomFromWhatItLeavesInSight = 8;
/// The share of a figure's height left empty above its picture, where the bubble laid out over the speaker reaches.
constexpr float kRoomAboveTheFigure = 0.03f;
/// How high up the frame's side a spike pointing sideways stands, as a share of the frame's height.
constexpr float kSideSpikeHeight = 0.6f;
/// How far from the ends of the frame's bottom or top a spike stands, clear of its rounded corners.
constexpr float kSpikeCornerRoom = 48;
/// How far the spike's picture leans from straight down towards the speaker's side, and the most that it is turned
/// to lean, in degrees.
constexpr float kPictureLean = 24.8f;
constexpr float kMostSpikeLean = 70;
/// The most that a spike pointing out of a side is turned from pointing a little down, in degrees: enough to point up
/// at the middle of a speaker beside a low frame.
constexpr float kMostSideTurn = 60;
/// The middle of the spike picture's broad end, from the middle of the picture, up and towards the speaker.
constexpr Vector2 kSpikeBroadEnd{3, 28};
/// The spike picture's tip, from the middle of the picture.
constexpr Vector2 kSpikeTip{-22, -26};
/// How much of a spike that points down, as far as its tip goes below the frame's bottom, stays in sight when it is
/// drawn back under the frame, in the canvas's units.
constexpr float kLeastSpikeBelowTheFrame = 16;
/// The widths, as multiples of the authored one, of the lower frames tried, narrowest first, where the authored one
/// finds no place from which the speaker can be pointed at over nothing that the player must see: across a screen of
/// 16:9 only the room below the board, beside the speaker, is such a place.
constexpr float kNarrowestLowerFrame = 1.4f;
constexpr float kLowerFrameStep = 0.1f;
constexpr int kLowerFrames = 11;
/// The frames as high as their lines need tried after those, widest first, as multiples of the authored width, from
/// just narrower than the narrowest lower frame to narrower than the authored one: at 4:3 a board nine cells wide
/// leaves beside it a column narrower than the authored frame, between the dragon's charge and the speaker's head,
/// and beside a board seven cells wide a column a little wider than it, where the authored frame cannot hold a long
/// line.
constexpr float kWidestTallerFrame = kNarrowestLowerFrame;
constexpr float kNarrowerFrameStep = 0.05f;
constexpr int kNarrowerFrames = 16;
/// The most lines that a line of the dialogue is broken into in a frame of another shape while any frame of that many
/// lines or fewer finds a clear place, the speaker stood shorter if he must: beside a board seven cells wide the
/// narrowest frames would break a line into a column of one or two words.
constexpr int kMostLines = 5;
/// The shares of his height that the speaker is stood at, tallest first, where no frame stands clear above him at his
/// full height.
constexpr std::array kSpeakerShares{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, Character::kShortestShare};
/// The text's margins in a lower frame: less room above the lines, and "Tap to continue" just below them.
constexpr float kLowerFrameTop = 14;
constexpr float kLowerFrameBottom = 38;
/// The gaps between the points that stand for the spike's line of sight to the speaker, and their size, in pixels.
constexpr float kSightStep = 10;
constexpr float kSightPoint = 4;

/// The point turned counter-clockwise about the origin.
Vector2 Turned(Vector2 point, float degrees) {
    const float radians = degrees * Maths::DegToRad;
    return {point.x * std::cos(radians) - point.y * std::sin(radians),
            point.x * std::sin(radians) + point.y * std::cos(radians)};
}

} // namespace

void SpeechBubble::Say(const std::string& text, const Ref<Character>& character, ActionCharacter::Corner corner) {
    if (label) {
        label->SetText(text);
    }
    // The next line of the same speaker starts from the height that the last one left him at, so that he doesn't
    // grow and shrink from line to line; another speaker, or a screen turned, starts from his full height.
    if (character != _speaker.Get()) {
        _speakerShare = 1;
    }
    _speaker = character;
    _right = corner == ActionCharacter::Corner::Right;
    Place();
    KeepClear();
    clicked = false;
    _wholeSince = Entity()->IsActiveSelf() && !(animator && animator->IsPlaying())
                      ? std::optional<float>(Velder::Time::UnscaledNow())
                      : std::nullopt;
    if (clickHandler) {
        clickHandler->Entity()->SetActive(true);
    }
}

void SpeechBubble::LateUpdate() {
    // A window turned while the line is shown, or what the bubble keeps clear of moved: the bar slid in, or the board
    // was framed anew.
    const Ref<RectTransform> own = GetComponent<RectTransform>();
    const std::vector<Rect> areas = AreasToKeepClear();
    const bool moved =
        areas.size() != _keptClearOf.size() ||
        !std::ranges::equal(areas, _keptClearOf, [](const Rect& now, const Rect& before) {
            return (now.Min() - before.Min()).Magnitude() < 0.5f && (now.Size() - before.Size()).Magnitude() < 0.5f;
        });
    if (own && _placedWidth > 0 && (own->Size().x != _placedWidth || moved)) {
        _speakerShare = 1;
        Place();
        KeepClear();
    }
}

std::vector<Rect> SpeechBubble::AreasToKeepClear(float room) const {
    std::vector<Rect> areas;
    for (const Rect& mark : TutorialKeepClear::MarkedAreas()) {
        // A mark that draws nothing stands nowhere.
        const bool drawn = mark.width > 0 && mark.height > 0;
        areas.push_back(drawn ? Rect::MinMax(mark.Min() - Vector2{room, room}, mark.Max() + Vector2{room, room})
                              : mark);
    }
    if (const Ref<Character> speaker = _speaker) {
        if (const Ref<RectTransform> figure = speaker->GetComponent<RectTransform>()) {
            Rect seen = RectTransformUtility::ScreenRect(*figure);
            seen.height *= 1 - kRoomAboveTheFigure;
            areas.push_back(seen);
        }
    }
    return areas;
}

void SpeechBubble::KeepClear() {
    const Ref<RectTransform> stage = GetComponent<RectTransform>();
    const Ref<Character> speaker = _speaker;
    if (!frame || !stage) {
        _keptClearOf = AreasToKeepClear();
        return;
    }
    // The frame's anchor lies on the stage that the bubble covers, so its place is a point of the view.
    const Vector2 size = stage->Size();
    if (size.x <= 0 || size.y <= 0) {
        _keptClearOf = AreasToKeepClear();
        return;
    }
    // The frame is measured at its full size: a new line comes while it pops up, or still shrunk from the last one's
    // going, and the frame grows about its middle over what a smaller one had left clear.
    const Vector3 shown = frame->LocalScale();
    frame->SetLocalScale({1, 1, 1});
    // The speaker stands as tall as his corner lets him, and shorter only where no frame finds a clear place above
    // him so: a short figure with the whole line in sight reads better than a tall one whose bubble covers the board.
    const Vector2 start = FramePlaceOnTheView();
    std::optional<Fit> best;
    float bestShare = _speakerShare;
    // Frames whose lines read whole first, at every height of the speaker; only where none of them stands clear, any
    // frame.
    for (const bool readable : {true, false}) {
        for (const float share : kSpeakerShares) {
            if (share > _speakerShare + 0.001f) {
                continue;
            }
            if (speaker) {
                speaker->StandNoTallerThan(share);
            }
            const Fit fit = FitFrame(start, readable);
            if (!best || fit.covered < best->covered - 0.5f) {
                best = fit;
                bestShare = share;
            }
            if (!speaker || best->covered < 0.5f) {
                break;
            }
        }
        if (best->covered < 0.5f) {
            break;
        }
    }
    if (speaker) {
        speaker->StandNoTallerThan(bestShare);
    }
    _speakerShare = bestShare;
    TakeShape(best->shape);
    const std::optional<Rect> him = SpeakerOnScreen();
    StandFrame(best->place, him);
    if (him) {
        TuckSpikeAbove(*him);
    }
    frame->SetLocalScale(shown);
    _keptClearOf = AreasToKeepClear();
}

Vector2 SpeechBubble::FramePlaceOnTheView() const {
    const Vector2 size = GetComponent<RectTransform>()->Size();
    const Vector2 anchor = frame->AnchorMin();
    const Vector2 placed = frame->AnchoredPosition();
    return {anchor.x + placed.x / size.x, anchor.y + placed.y / size.y};
}

Rect SpeechBubble::StandFrameAt(Vector2 place) {
    const Vector2 size = GetComponent<RectTransform>()->Size();
    const Vector2 anchor = frame->AnchorMin();
    frame->SetAnchoredPosition({(place.x - anchor.x) * size.x, (place.y - anchor.y) * size.y});
    return RectTransformUtility::ScreenRect(*frame);
}

std::optional<Rect> SpeechBubble::SpeakerOnScreen() const {
    const Ref<Character> speaker = _speaker;
    const Ref<RectTransform> figure = speaker ? speaker->GetComponent<RectTransform>() : nullptr;
    if (!figure) {
        return std::nullopt;
    }
    return RectTransformUtility::ScreenRect(*figure);
}

std::vector<Rect> SpeechBubble::StandFrame(Vector2 place, const std::optional<Rect>& him) {
    // The spike points at the speaker from each place tried, and must keep clear of the rest as the frame does, and
    // so must its line of sight to him: pointing at him across the board, it would point at the board.
    std::vector<Rect> parts{StandFrameAt(place)};
    const Rect bubble = parts.front();
    AimSpike(bubble, him ? &*him : nullptr);
    if (spike) {
        const Rect tip = RectTransformUtility::ScreenRect(*spike);
        // It may reach him: it points at him.
        if (!him || !tip.Overlaps(*him)) {
            parts.push_back(tip);
        }
        if (him) {
            AddSightLine(tip.Center(), *him, bubble, parts);
        }
    }
    return parts;
}

SpeechBubble::Fit SpeechBubble::FitFrame(Vector2 start, bool readable) {
    const Ref<RectTransform> stage = GetComponent<RectTransform>();
    const Vector2 size = stage->Size();
    const std::optional<Rect> him = SpeakerOnScreen();
    const auto standAt = [&](Vector2 place) { return StandFrame(place, him); };
    // Hundreds of places are tried for each shape, and the frame, moved on the stage, moves as far on the screen: it
    // is measured once where it starts, and the spike aimed and its line of sight drawn only where the frame alone
    // could still be kept.
    const Vector2 pixelsPerView = RectTransformUtility::ScreenRect(*stage).Size();
    const std::vector<Rect> areas = AreasToKeepClear(kRoomFromWhatItLeavesInSight * pixelsPerView.x / size.x);
    Rect atTheStart;
    const auto frameAt = [&](Vector2 place) {
        const Vector2 moved = (place - start) * pixelsPerView;
        return Rect{atTheStart.x + moved.x, atTheStart.y + moved.y, atTheStart.width, atTheStart.height};
    };
    // The authored frame first, then lower and wider ones, then narrower and taller ones, until one stands clear with
    // its line of sight.
    std::optional<Fit> best;
    for (int shape = 0; shape <= kLowerFrames + kNarrowerFrames; ++shape) {
        if (TakeShape(shape) > kMostLines && readable && shape > 0) {
            continue;
        }
        atTheStart = StandFrameAt(start);
        const Vector2 place = NearestClearPlace(start, areas, standAt, frameAt);
        const float covered = AreaCovered(standAt(place), areas);
        if (!best || covered < best->covered) {
            best = Fit{shape, place, covered};
        }
        if (covered < 0.5f) {
            break;
        }
    }
    return *best;
}

void SpeechBubble::AddSightLine(Vector2 from, const Rect& him, const Rect& bubble, std::vector<Rect>& points) {
    const Vector2 to = him.Center();
    const float length = (to - from).Magnitude();
    for (float along = kSightStep; along < length; along += kSightStep) {
        const Vector2 point = from + (to - from) * (along / length);
        if (him.Contains(point)) {
            break;
        }
        if (!bubble.Contains(point)) {
            points.push_back({point.x - kSightPoint / 2, point.y - kSightPoint / 2, kSightPoint, kSightPoint});
        }
    }
}

int SpeechBubble::TakeShape(int shape) {
    if (!frame) {
        return 0;
    }
    const Ref<RectTransform> text = label ? label->GetRectTransform() : nullptr;
    if (shape == 0 || !text) {
        frame->SetSizeDelta(_frameSize);
        if (text) {
            text->SetOffsetMin(_textMargins.first);
            text->SetOffsetMax(_textMargins.second);
        }
        return 0;
    }
    // As wide as asked and as high as its lines then need: a lower frame never higher than the authored one, a
    // narrower one as high as its lines take it.
    const bool lower = shape <= kLowerFrames;
    const float width =
        lower ? _frameSize.x * (kNarrowestLowerFrame + kLowerFrameStep * static_cast<float>(shape - 1))
              : _frameSize.x * (kWidestTallerFrame - kNarrowerFrameStep * static_cast<float>(shape - kLowerFrames));
    const float across = width - _textMargins.first.x + _textMargins.second.x;
    const float lines = TextLayout::Measure(label->Text(), label->Style(), across).y;
    const float needed = std::ceil(lines) + kLowerFrameTop + kLowerFrameBottom;
    const float height = lower ? std::min(_frameSize.y, needed) : needed;
    frame->SetSizeDelta({width, height});
    text->SetOffsetMin({_textMargins.first.x, kLowerFrameBottom});
    text->SetOffsetMax({_textMargins.second.x, -kLowerFrameTop});
    const float line = TextLayout::Measure("Ag", label->Style()).y;
    return line > 0 ? static_cast<int>(std::lround(lines / line)) : 0;
}

void SpeechBubble::AimSpike(const Rect& bubble, const Rect* him) {
    if (!spike || !frame) {
        return;
    }
    _spikeDown = false;
    if (!him || bubble.width <= 0 || frame->Size().x <= 0) {
        const float side = _right ? -1.f : 1.f;
        spike->SetLocalEulerAngles({0, 0, 0});
        spike->SetLocalScale({side * _spikeScale.x, _spikeScale.y, 1});
        spike->SetAnchoredPosition({side * _spikePosition.x, _spikePosition.y});
        return;
    }
    const Vector2 middle = him->Center();
    // A speaker who stands beside the frame, as below an upright screen's board, or further aside of it than below or
    // above it, as across a screen where the bubble keeps clear of the board, is pointed at from the side that faces
    // him, as low or high as he stands.
    const float aside = std::max(bubble.x - middle.x, middle.x - bubble.XMax());
    const float apart = std::max({bubble.y - middle.y, middle.y - bubble.YMax(), 0.f});
    if (aside > apart) {
        AimSpikeFromSide(bubble, middle);
    } else {
        AimSpikeFromEnd(bubble, middle);
    }
}

void SpeechBubble::AimSpikeFromSide(const Rect& bubble, Vector2 middle) {
    const Vector2 frameSize = frame->Size();
    const float unitsPerPixel = frameSize.x / bubble.width;
    const bool towardsTheRight = middle.x > bubble.XMax();
    const float side = towardsTheRight ? -1.f : 1.f;
    const float height =
        Maths::Clamp((middle.y - bubble.y) * unitsPerPixel, kSpikeCornerRoom, frameSize.y * kSideSpikeHeight);
    // The spike's picture points down and a little towards the speaker's side; mirrored and turned a quarter it
    // points at him and a little down, standing out of the side as far as it stands out of the bottom. It is turned
    // on as far as it takes to point at his middle.
    const float out = -_spikePosition.y;
    const Vector2 base{towardsTheRight ? bubble.XMax() : bubble.x, bubble.y + height / unitsPerPixel};
    const float below = std::atan2(base.y - middle.y, std::abs(middle.x - base.x)) * Maths::RadToDeg;
    const float turn = Maths::Clamp(below - kPictureLean, -kMostSideTurn, kMostSideTurn);
    const Vector3 scale{-side * _spikeScale.x, _spikeScale.y, 1};
    const float quarter = towardsTheRight ? 90.f : -90.f;
    const float angle = towardsTheRight ? 90.f - turn : turn - 90.f;
    // Turned about the middle of its broad end, which stays where the quarter turn alone puts it, just inside the
    // frame's side, the spike keeps to the frame however far it is turned.
    const Vector2 broadEnd{kSpikeBroadEnd.x * scale.x, kSpikeBroadEnd.y * scale.y};
    const Vector2 untilted{-side * (frameSize.x / 2 + out), height};
    spike->SetLocalScale(scale);
    spike->SetLocalEulerAngles({0, 0, angle});
    spike->SetAnchoredPosition(untilted + Turned(broadEnd, quarter) - Turned(broadEnd, angle));
}

void SpeechBubble::AimSpikeFromEnd(const Rect& bubble, Vector2 middle) {
    const Vector2 frameSize = frame->Size();
    const float unitsPerPixel = frameSize.x / bubble.width;
    // Out of the end that faces him, where that end comes nearest him short of its rounded corners, leaning his way.
    const bool below = middle.y < bubble.Center().y;
    const float reach = frameSize.x / 2 - kSpikeCornerRoom;
    const float along = Maths::Clamp((middle.x - bubble.Center().x) * unitsPerPixel, -reach, reach);
    const Vector2 base{bubble.Center().x + along / unitsPerPixel, below ? bubble.y : bubble.YMax()};
    const Vector2 towards = middle - base;
    const float side = towards.x < 0 ? 1.f : -1.f;
    const float lean =
        Maths::Clamp(std::atan2(std::abs(towards.x), std::abs(towards.y)) * Maths::RadToDeg, 0.f, kMostSpikeLean);
    const float turn = (lean - kPictureLean) * (below ? -side : side);
    const Vector3 scale{side * _spikeScale.x, below ? _spikeScale.y : -_spikeScale.y, 1};
    // Turned about its middle, the spike keeps the middle of its broad end where the authored one has it, just
    // inside the frame's edge.
    const Vector2 broadEnd{kSpikeBroadEnd.x * scale.x, kSpikeBroadEnd.y * scale.y};
    const float inside = _spikePosition.y + kSpikeBroadEnd.y * _spikeScale.y;
    const Vector2 edge{along, below ? inside : frameSize.y - inside};
    spike->SetLocalScale(scale);
    spike->SetLocalEulerAngles({0, 0, turn});
    spike->SetAnchoredPosition(edge - Turned(broadEnd, turn));
    _spikeDown = below;
}

void SpeechBubble::TuckSpikeAbove(const Rect& him) {
    if (!spike || !frame || !_spikeDown) {
        return;
    }
    // The frame keeps clear of the speaker as near as the room kept beside what it leaves in sight, which on a wide
    // screen, or over a speaker stood tall, leaves less than the spike's length above his hat: its tip would stand in
    // the hat. The part of the spike drawn under the frame is hidden by it.
    const Rect bubble = RectTransformUtility::ScreenRect(*frame);
    const Vector2 frameSize = frame->Size();
    if (bubble.width <= 0 || frameSize.x <= 0) {
        return;
    }
    const float unitsPerPixel = frameSize.x / bubble.width;
    const Vector3 scale = spike->LocalScale();
    const Vector2 placed = spike->AnchoredPosition();
    const Vector2 tip = placed + Turned({kSpikeTip.x * scale.x, kSpikeTip.y * scale.y}, spike->LocalEulerAngles().z);
    const float pictureTop = him.YMax() - him.height * kRoomAboveTheFigure;
    const float sunk = (pictureTop - bubble.y) * unitsPerPixel - tip.y;
    const float room = std::max(-tip.y - kLeastSpikeBelowTheFrame, 0.f);
    spike->SetAnchoredPosition({placed.x, placed.y + std::clamp(sunk, 0.f, room)});
}

void SpeechBubble::Place() {
    const Ref<RectTransform> own = GetComponent<RectTransform>();
    if (!frame || !own) {
        return;
    }
    _placedWidth = own->Size().x;
    TakeShape(0);
    // The speaker may stand in the other corner, where his own has no room for him: he is stood first in the corner
    // that the screen gives him now.
    if (const Ref<Character> speaker = _speaker) {
        speaker->StandNoTallerThan(_speakerShare);
        _right = speaker->StandsOnTheRight();
    }
    const Vector2 authored = _right ? Vector2{-_framePosition.x, _framePosition.y} : _framePosition;
    const float room = _placedWidth / 2 - BubbleMargin;
    const Vector2 size = frame->Size();
    if (std::abs(authored.x) + size.x / 2 <= room) {
        frame->SetAnchoredPosition(authored);
        return;
    }
    const Ref<Character> speaker = _speaker;
    const Ref<RectTransform> speakerRect = speaker ? speaker->GetComponent<RectTransform>() : nullptr;
    const float speakerWidth = speakerRect ? speakerRect->Size().x : 0;
    const float beside = std::min(-room + speakerWidth + size.x / 2, room - size.x / 2);
    frame->SetAnchoredPosition({_right ? -beside : beside, size.y / 2 + BubbleMargin});
}

bool SpeechBubble::StandsWhole() const {
    return _wholeSince && Velder::Time::UnscaledNow() - *_wholeSince >= kSecondsBeforeATap;
}

void SpeechBubble::OnClick() {
    if (!StandsWhole()) {
        return;
    }
    clicked = true;
    if (clickHandler) {
        clickHandler->Entity()->SetActive(false);
    }
}

void SpeechBubble::OnPress(Vector2 screen) {
    const Ref<SessionInfo> session = SessionInfo::current;
    const Ref<ControlAssistant> control = ControlAssistant::main;
    // Only a lesson that names the cells to play hands a press on: without a list every cell is open, and a tap
    // anywhere is the player's wish to go on.
    if (clicked || !StandsWhole() || !session || !control || !Slot::interactive || Slot::interactive->empty()) {
        return;
    }
    const Ref<BoxCollider2D> hit = Physics2D::OverlapPoint(control->PointOf(screen));
    const Ref<Slot> cell = hit ? hit->GetComponent<Slot>() : nullptr;
    if (!cell || !Slot::IsInteractive(cell)) {
        return;
    }
    MentorLevel::NoteMoveBegunDuringALine(session);
    control->TakePressHandedOn();
    OnClick();
}

Routine SpeechBubble::Show() {
    _wholeSince.reset();
    Entity()->SetActive(true);
    if (animator) {
        co_yield animator->PlayAndWait("Show");
    }
    _wholeSince = Velder::Time::UnscaledNow();
}

Routine SpeechBubble::Hide() {
    if (animator) {
        co_yield animator->PlayAndWait("Hide");
    }
    Entity()->SetActive(false);
}
