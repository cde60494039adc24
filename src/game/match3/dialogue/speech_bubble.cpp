#include "game/match3/dialogue/speech_bubble.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/physics.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/markup.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/button.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/character.h"
#include "game/match3/dialogue/dialogue_helper.h"
#include "game/match3/dialogue/mentor_level.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/mentor/board_actions.h"
#include "game/match3/rules/control_assistant.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/match3/view/slot_highlight.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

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
    type.Field("hint", &SpeechBubble::hint);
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
/// The lower frames halfway between two of those, tried last and only for a line that still reads with a flaw in the
/// frame found: "a partir del / nivel 4" beside the hammer at 16:9 reads "a partir / del nivel 4" in a frame a few
/// units wider than its own, where the next lower frame would reach the hammer.
constexpr int kHalfwayFrames = kLowerFrames - 1;
/// The last of all the shapes tried.
constexpr int kLastShape = kLowerFrames + kNarrowerFrames + kHalfwayFrames;

/// Whether a shape of the frame is a lower one, as high as its lines need but never higher than the authored one.
constexpr bool IsLowerFrame(int shape) {
    return (shape > 0 && shape <= kLowerFrames) || shape > kLowerFrames + kNarrowerFrames;
}
/// The most lines that a line of the dialogue is broken into in a frame of another shape while any frame of that many
/// lines or fewer finds a clear place, the speaker stood shorter if he must: beside a board seven cells wide the
/// narrowest frames would break a line into a column of one or two words.
constexpr int kMostLines = 5;
/// The most lines that it is broken into where no frame of `kMostLines` stands clear of the board by the speaker and
/// a narrower one does, rather than stand over the board: at 4:3 beside a board of eight rows and its chutes the
/// column above the speaker is a little narrower than the frame of five lines.
constexpr int kMostLinesClearOfTheBoard = kMostLines + 2;
/// The shares of his height that the speaker is stood at, tallest first, where no frame stands clear above him at his
/// full height.
constexpr std::array kSpeakerShares{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, Character::kShortestShare};
/// The text's margins in a lower frame: less room above the lines, and "Tap to continue" just below them.
constexpr float kLowerFrameTop = 14;
constexpr float kLowerFrameBottom = 38;
/// The room kept beside the lines in a frame narrower than the lower ones, which stands where the room is narrow: in
/// the column beside a board nine cells wide at 4:3 the authored room broke a line into six or seven lines of two or
/// three words, where this one breaks it into a line fewer.
constexpr float kNarrowerFrameSide = 20;
/// How far the middle of the spike stands from the speaker at most, in spike lengths, so that it is seen to point at
/// him.
constexpr float kFarthestSpikeFromTheSpeaker = 2;
/// How much further, in pixels, the spike of a frame whose line reads better may stand from the speaker than that of
/// the frame it stands for: as near him, short of rounding.
constexpr float kSameSpikeGap = 2;
/// The gaps between the points that stand for the spike's line of sight to the speaker, and their size, in pixels.
constexpr float kSightStep = 10;
constexpr float kSightPoint = 4;

/// How far an area must move, in pixels, to stand whole on the screen, as far from its edges as a bubble keeps.
Vector2 WithinTheScreen(const Rect& area) {
    const Vector2 screen = Screen::Size();
    const auto along = [](float low, float high, float size) {
        if (high - low > size) {
            return 0.f;
        }
        return low < 0 ? -low : high > size ? size - high : 0.f;
    };
    return {along(area.x, area.XMax(), screen.x), along(area.y, area.YMax(), screen.y)};
}

/// How many of the laid out lines but the last end where a sentence or a clause of the text ends: after a point, a
/// comma, a colon or a semicolon, an exclamation or a question mark.
int LinesEndingAClause(const TextLayout& laidOut, std::string_view text, const TextStyle& style) {
    const std::vector<StyledCharacter> characters = ParseMarkup(text, style.fontSize, style.richText);
    const int count = std::min(laidOut.CharacterCount(), static_cast<int>(characters.size()));
    int ends = 0;
    for (int next = 1; next < count; ++next) {
        if (laidOut.Caret(next).y == laidOut.Caret(next - 1).y) {
            continue;
        }
        // The line before ends at its last letter, short of the spaces at which it was broken.
        int last = next - 1;
        while (last > 0 && (characters[last].codePoint == U' ' || characters[last].codePoint == U'\u00A0')) {
            --last;
        }
        constexpr std::u32string_view kClauseEnds = U".,:;!?\u2026";
        if (kClauseEnds.find(characters[last].codePoint) != std::u32string_view::npos) {
            ++ends;
        }
    }
    return ends;
}

/// How far an area stands in from the screen's left, bottom, right and top edges, in pixels.
std::array<float, 4> RoomFromTheEdges(const Rect& area) {
    const Vector2 screen = Screen::Size();
    return {area.x, area.y, screen.x - area.XMax(), screen.y - area.YMax()};
}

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
    // "Tap it twice!" or "Swap the piece that my hand shows" over "Tap to continue" asked for two things: the move
    // that the hand shows goes on by itself.
    _hinted = !ShowsAMoveToPlay();
    if (hint) {
        hint->Entity()->SetActive(_hinted);
    }
    // Each line is placed with him first where his corner stands him.
    if (character) {
        character->StandAt(Character::Spot::HisCorner);
    }
    // The line's style may have changed with the screen or the language since it was last laid out; while it is placed
    // it keeps its style, wherever the speaker stands.
    _measuredShapes.clear();
    _lengthOnOneLine.reset();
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
        if (const Ref<Character> speaker = _speaker) {
            speaker->StandAt(Character::Spot::HisCorner);
        }
        _measuredShapes.clear();
        _lengthOnOneLine.reset();
        Place();
        KeepClear();
    }
}

std::vector<Rect> SpeechBubble::AreasToKeepClear(float room, bool overTheBoard) const {
    const auto grown = [room](const Rect& mark) {
        // A mark that draws nothing stands nowhere.
        const bool drawn = mark.width > 0 && mark.height > 0;
        return drawn ? Rect::MinMax(mark.Min() - Vector2{room, room}, mark.Max() + Vector2{room, room}) : mark;
    };
    const std::vector<Rect> onTheBoard = overTheBoard ? TheBoardsMarks() : std::vector<Rect>{};
    std::vector<Rect> areas;
    for (const Rect& mark : TutorialKeepClear::MarkedAreas()) {
        if (std::ranges::find(onTheBoard, mark) == onTheBoard.end()) {
            areas.push_back(grown(mark));
        }
    }
    // Mostly on the board, but the hand hangs below a cell of its bottom row.
    for (const Rect& pointed : WhatTheLessonPointsAt(room)) {
        areas.push_back(pointed);
    }
    if (overTheBoard) {
        for (const Rect& shown : ThePiecesItShows(room)) {
            areas.push_back(shown);
        }
    }
    if (const Ref<Character> speaker = _speaker) {
        if (const Ref<RectTransform> figure = speaker->GetComponent<RectTransform>()) {
            Rect seen = speaker->FigureOnScreen();
            seen.height -= RectTransformUtility::ScreenRect(*figure).height * kRoomAboveTheFigure;
            areas.push_back(seen);
        }
    }
    return areas;
}

std::vector<Rect> SpeechBubble::WhatTheLessonPointsAt(float room) {
    std::vector<Rect> pointed;
    const Ref<Camera> camera = GameCamera::camera;
    const Ref<Project> project = Project::main;
    if (!camera || !project) {
        return pointed;
    }
    const float half = project->slot_offset / 2;
    const auto cell = [&](int2 coord) -> std::optional<Vector3> {
        const Ref<Slot> slot = Slot::all.GetOr(coord);
        return slot ? std::optional<Vector3>(slot->GetTransform()->Position()) : std::nullopt;
    };
    const auto addCell = [&](Vector3 middle) {
        const Vector2 grown{room, room};
        pointed.push_back(Rect::MinMax(camera->WorldToScreenPoint(middle - Vector3{half, half, 0}).XY() - grown,
                                       camera->WorldToScreenPoint(middle + Vector3{half, half, 0}).XY() + grown));
    };
    if (const Ref<SlotHighlight> highlight = ActionHighlightSlots::highlight; highlight && highlight->IsShown()) {
        for (const int2 coord : highlight->Framed()) {
            if (const std::optional<Vector3> middle = cell(coord)) {
                addCell(*middle);
            }
        }
    }
    // The hand hangs below the cell that it rests on, as far as the cell's height: it is kept clear on each cell of
    // its path, wherever it stands on the way.
    for (const Ref<DialogueHelper>& hand : ILiveContent::GetAll<DialogueHelper>()) {
        for (const int2 coord : *hand->slots) {
            if (const std::optional<Vector3> middle = cell(coord)) {
                addCell(*middle);
            }
        }
    }
    for (const Rect& picture : DialogueHelper::AllPicturesAlongTheirPaths()) {
        pointed.push_back({picture.x - room, picture.y - room, picture.width + 2 * room, picture.height + 2 * room});
    }
    return pointed;
}

std::vector<Rect> SpeechBubble::ThePiecesItShows(float room) {
    std::vector<Rect> shown;
    const Ref<Camera> camera = GameCamera::camera;
    const Ref<Project> project = Project::main;
    const Ref<SlotHighlight> highlight = ActionHighlightSlots::highlight;
    if (!camera || !project || !highlight || !highlight->IsShown()) {
        return shown;
    }
    // The cookies' lesson frames the bottom row of cookies and speaks of every cookie: those above the row are the
    // pieces it shows too. An ordinary coloured piece in a framed cell is only what the obstacle stands among.
    std::vector<const Type*> kinds;
    const auto kindOf = [](const Ref<Slot>& cell) -> const Type* {
        const Ref<ISlotContent> content = cell ? cell->GetCurrentContent() : nullptr;
        return content && !Cast<IDefaultSlotContent>(content.Get()) ? &content->GetType() : nullptr;
    };
    const std::vector<int2>& framed = highlight->Framed();
    for (const int2 coord : framed) {
        if (const Type* kind = kindOf(Slot::all.GetOr(coord)); kind && std::ranges::find(kinds, kind) == kinds.end()) {
            kinds.push_back(kind);
        }
    }
    if (kinds.empty()) {
        return shown;
    }
    const float half = project->slot_offset / 2;
    for (const auto& [coord, cell] : Slot::all) {
        const Type* kind = kindOf(cell);
        if (!kind || std::ranges::find(kinds, kind) == kinds.end() ||
            std::ranges::find(framed, coord) != framed.end()) {
            continue;
        }
        const Vector3 middle = cell->GetTransform()->Position();
        const Vector2 grown{room, room};
        shown.push_back(Rect::MinMax(camera->WorldToScreenPoint(middle - Vector3{half, half, 0}).XY() - grown,
                                     camera->WorldToScreenPoint(middle + Vector3{half, half, 0}).XY() + grown));
    }
    return shown;
}

std::vector<Rect> SpeechBubble::TheBoardsMarks() {
    const Ref<FieldAssistant> field = FieldAssistant::main;
    return field && field->sceneFolder ? TutorialKeepClear::MarkedAreas(field->sceneFolder) : std::vector<Rect>{};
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
    _clearOfTheBoard.clear();
    // By him and clear of the board first: in a frame of few enough lines in his corner, else in the other one, as
    // beside a board that leaves a wide screen's other side empty; then in one of a few lines more, in the same order;
    // then on the board's top, as over an upright phone's board whose framed bottom row leaves him no clear place
    // below it. Only where none stands so, the other ways, in his corner.
    const bool mayMove = speaker && speaker->standsUnderWhatIsKeptClear;
    const bool right = _right;
    Character::Spot spot = Character::Spot::HisCorner;
    const auto standAt = [&](Character::Spot there) {
        if (mayMove && there != spot) {
            speaker->StandAt(there);
            Place();
            spot = there;
        }
    };
    std::optional<Choice> chosen;
    const auto tryWays = [&](Character::Spot there) {
        for (const Way way : {Way::Readable, Way::Taller}) {
            const std::array<std::pair<Way, bool>, 1> byHim{{{way, true}}};
            if (const Choice tried = ChooseFrame(FramePlaceOnTheView(), byHim); tried.clearBesideHim) {
                chosen = tried;
                return;
            }
            if (there == Character::Spot::AboveTheBoard) {
                continue;
            }
            // The other corner with a frame of as many lines, unless someone stands there or he has no room there.
            standAt(Character::Spot::TheOtherCorner);
            if (spot == Character::Spot::TheOtherCorner && _right != right) {
                if (const Choice tried = ChooseFrame(FramePlaceOnTheView(), byHim); tried.clearBesideHim) {
                    chosen = tried;
                    return;
                }
            }
            standAt(Character::Spot::HisCorner);
        }
    };
    tryWays(Character::Spot::HisCorner);
    if (!chosen && mayMove) {
        standAt(Character::Spot::AboveTheBoard);
        if (speaker->StandsAboveTheBoard()) {
            tryWays(Character::Spot::AboveTheBoard);
        }
    }
    if (!chosen) {
        standAt(Character::Spot::HisCorner);
        constexpr std::array<std::pair<Way, bool>, 4> kTheRest{
            {{Way::OverTheBoard, true}, {Way::Readable, false}, {Way::OverTheBoard, false}, {Way::AnyShape, false}}};
        chosen = ChooseFrame(FramePlaceOnTheView(), kTheRest);
    }
    std::optional<Fit> best = chosen->fit;
    const float bestShare = chosen->share;
    const bool bestNear = chosen->near;
    if (speaker) {
        speaker->StandNoTallerThan(bestShare);
    }
    _speakerShare = bestShare;
    _keepNearTheSpeaker = false;
    TakeShape(best->shape);
    if (speaker && !bestNear) {
        best->place = NearerTheSpeaker(best->place);
    }
    const std::optional<Rect> him = SpeakerOnScreen();
    StandFrame(best->place, him);
    if (him) {
        TuckSpikeAbove(*him);
    }
    frame->SetLocalScale(shown);
    _keptClearOf = AreasToKeepClear();
}

SpeechBubble::Choice SpeechBubble::ChooseFrame(Vector2 start, std::span<const std::pair<Way, bool>> ways) {
    const Ref<Character> speaker = _speaker;
    // The speaker stands as tall as his corner lets him, and shorter only where no frame finds a clear place above
    // him so: a short figure with the whole line in sight reads better than a tall one whose bubble covers the board.
    std::optional<Fit> last;
    float lastShare = _speakerShare;
    std::optional<Fit> leastOverTheBoard;
    std::optional<Fit> leastBeside;
    float shareOverTheBoard = _speakerShare;
    float shareBeside = _speakerShare;
    for (const auto& [way, near] : ways) {
        _keepNearTheSpeaker = near;
        std::optional<Fit> inThisWay;
        float share = _speakerShare;
        // Over the board he stands as tall as he last stood: standing shorter opens room below the board, which the
        // frames clear of it have tried.
        for (const float tried : kSpeakerShares) {
            if (tried > _speakerShare + 0.001f ||
                (way == Way::OverTheBoard && inThisWay && tried < _speakerShare - 0.001f)) {
                continue;
            }
            if (speaker) {
                speaker->StandNoTallerThan(tried);
            }
            const Fit fit = FitFrame(start, way);
            if (!inThisWay || fit.covered < inThisWay->covered - 0.5f) {
                inThisWay = fit;
                share = tried;
            }
            if (!speaker || inThisWay->covered < 0.5f) {
                break;
            }
        }
        if (inThisWay->covered < 0.5f) {
            return {*inThisWay, share, near, near && (way == Way::Readable || way == Way::Taller)};
        }
        last = inThisWay;
        lastShare = share;
        // Where nothing stands clear, the frame over the board that covers the least of what the lesson points at,
        // the HUD and the speaker: the board's own cells are what it may cover. A frame clear of the board where
        // even that finds no place.
        std::optional<Fit>& least = way == Way::OverTheBoard ? leastOverTheBoard : leastBeside;
        if ((way == Way::OverTheBoard || !near) && (!least || inThisWay->covered < least->covered - 0.5f)) {
            least = inThisWay;
            (way == Way::OverTheBoard ? shareOverTheBoard : shareBeside) = share;
        }
    }
    // No shape reads in few enough lines to stand over the board, where none was tried.
    if (leastOverTheBoard && leastOverTheBoard->covered < std::numeric_limits<float>::max()) {
        return {*leastOverTheBoard, shareOverTheBoard, false, false};
    }
    if (leastBeside) {
        return {*leastBeside, shareBeside, false, false};
    }
    return {*last, lastShare, false, false};
}

bool SpeechBubble::MayStandClearNearHim(const Rect& frameOnScreen, const Rect& him, const std::vector<Rect>& areas) {
    const Vector2 screen = Screen::Size();
    const Vector2 frameSize = frame->Size();
    // Where it starts off the screen, or where a spike standing far from him would cover too little of him to count,
    // the search is made.
    if (!spike || frameSize.x <= 0 || !Rect::MinMax({}, screen).Holds(frameOnScreen) || AreaCovered({him}, areas) < 1) {
        return true;
    }
    // The spike's middle stands no further from the frame than its authored place beside the frame's bottom, and its
    // broad end's turn about it twice over; the spike is no longer than its picture's diagonal. A frame further from
    // him than that, and twice that length, points at him from too far and covers him.
    const float scale = std::max(std::abs(_spikeScale.x), std::abs(_spikeScale.y));
    const float length = spike->SizeDelta().Magnitude() * scale;
    const float out = _spikePosition.Magnitude() + 2 * kSpikeBroadEnd.Magnitude() * scale;
    const float reach = (out + kFarthestSpikeFromTheSpeaker * length) * frameOnScreen.width / frameSize.x + 2;
    const Vector2 size = frameOnScreen.Size();
    const Vector2 low = Vector2::Max({}, him.Min() - Vector2{reach, reach} - size);
    const Vector2 high = Vector2::Min(screen - size, him.Max() + Vector2{reach, reach});
    return MayStandClear(size, Rect::MinMax(low, high), areas);
}

float SpeechBubble::SpikeGap(Vector2 place, const Rect& him) {
    StandFrame(place, him);
    if (!spike) {
        return 0;
    }
    const Vector2 tip = RectTransformUtility::ScreenRect(*spike).Center();
    return (Vector2::Min(Vector2::Max(tip, him.Min()), him.Max()) - tip).Magnitude();
}

Vector2 SpeechBubble::NearerTheSpeaker(Vector2 found) {
    const std::optional<Rect> him = SpeakerOnScreen();
    const Ref<RectTransform> stage = GetComponent<RectTransform>();
    if (!him || !spike) {
        return found;
    }
    const Vector2 size = stage->Size();
    const Vector2 pixelsPerView = RectTransformUtility::ScreenRect(*stage).Size();
    if (size.x <= 0 || pixelsPerView.x <= 0 || pixelsPerView.y <= 0) {
        return found;
    }
    // The search starts with the frame standing just above his head, its spike's length from him.
    const Rect there = StandFrameAt(found);
    const Rect tip = RectTransformUtility::ScreenRect(*spike);
    const Vector2 above{him->Center().x, him->YMax() + std::max(tip.width, tip.height) + there.height / 2};
    const Vector2 moved = above - there.Center();
    const Vector2 start = found + Vector2{moved.x / pixelsPerView.x, moved.y / pixelsPerView.y};
    // Clear of what the lesson points at, the HUD and him, as before, over the board's other cells if it must; its
    // line of sight crosses what lies between them.
    const std::vector<Rect> areas = AreasToKeepClear(kRoomFromWhatItLeavesInSight * pixelsPerView.x / size.x, true);
    _sightLineCounts = false;
    const auto standAt = [&](Vector2 place) { return StandFrame(place, him); };
    const Rect atTheStart = StandFrameAt(start);
    const auto frameAt = [&](Vector2 place) {
        const Vector2 by = (place - start) * pixelsPerView;
        return Rect{atTheStart.x + by.x, atTheStart.y + by.y, atTheStart.width, atTheStart.height};
    };
    const Vector2 nearer = NearestClearPlace(start, areas, standAt, frameAt);
    const bool clear = AreaCovered(standAt(nearer), areas) < 0.5f;
    _sightLineCounts = true;
    return clear && SpikeGap(nearer, *him) < SpikeGap(found, *him) ? nearer : found;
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
    if (!speaker || !speaker->GetComponent<RectTransform>()) {
        return std::nullopt;
    }
    return speaker->FigureOnScreen();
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
        if (him && _sightLineCounts) {
            AddSightLine(tip.Center(), *him, bubble, parts);
            // A spike that stands far from him points at the sky between them: the frame counts as covering him.
            const Vector2 nearest = Vector2::Min(Vector2::Max(tip.Center(), him->Min()), him->Max());
            const float length = std::max(tip.width, tip.height);
            if (_keepNearTheSpeaker && (nearest - tip.Center()).Magnitude() > kFarthestSpikeFromTheSpeaker * length) {
                parts.push_back(*him);
            }
        }
    }
    return parts;
}

SpeechBubble::Fit SpeechBubble::FitFrame(Vector2 start, Way way) {
    const Ref<RectTransform> stage = GetComponent<RectTransform>();
    const Vector2 size = stage->Size();
    const std::optional<Rect> him = SpeakerOnScreen();
    const auto standAt = [&](Vector2 place) { return StandFrame(place, him); };
    // Hundreds of places are tried for each shape, and the frame, moved on the stage, moves as far on the screen: it
    // is measured once where it starts, and the spike aimed and its line of sight drawn only where the frame alone
    // could still be kept.
    const Vector2 pixelsPerView = RectTransformUtility::ScreenRect(*stage).Size();
    const bool overTheBoard = way == Way::OverTheBoard;
    const std::vector<Rect> areas =
        AreasToKeepClear(kRoomFromWhatItLeavesInSight * pixelsPerView.x / size.x, overTheBoard);
    // Over the board the frame covers as little of it as it can: the board counts as a thing to keep clear, and what
    // the lesson points at on it counts twice, as it lies on the board too.
    const std::vector<Rect> board = overTheBoard ? TheBoardsMarks() : std::vector<Rect>{};
    std::vector<Rect> withTheBoard = areas;
    withTheBoard.insert(withTheBoard.end(), board.begin(), board.end());
    Rect atTheStart;
    Vector2 from = start;
    const auto frameAt = [&](Vector2 place) {
        const Vector2 moved = (place - from) * pixelsPerView;
        return Rect{atTheStart.x + moved.x, atTheStart.y + moved.y, atTheStart.width, atTheStart.height};
    };
    // The authored frame first, then lower and wider ones, then narrower and taller ones, until one stands clear with
    // its line of sight; over the board, every shape, for the one that covers the least of it.
    std::optional<Fit> best;
    for (int shape = 0; shape <= kLowerFrames + kNarrowerFrames; ++shape) {
        const int lines = TakeShape(shape);
        // A line more than the authored frame holds would be shrunk to fit in it.
        if ((lines > (way == Way::Taller ? kMostLinesClearOfTheBoard : kMostLines) && way != Way::AnyShape) ||
            (way == Way::Taller && !MeasuredShape(shape).holdsTheLine)) {
            continue;
        }
        // A shape wider than the authored one may reach off the screen where that one starts, and would be kept
        // there as covering nothing: it starts as near as it stands whole.
        atTheStart = StandFrameAt(start);
        const Vector2 inside = WithinTheScreen(atTheStart);
        from = start + Vector2{inside.x / pixelsPerView.x, inside.y / pixelsPerView.y};
        atTheStart = StandFrameAt(from);
        if (!overTheBoard) {
            const auto [place, covered] = PlaceClearOfTheBoard(shape, from, him, [&] {
                // Near him, where no place could leave this frame clear, the search would find none.
                if (_keepNearTheSpeaker && him && !MayStandClearNearHim(atTheStart, *him, areas)) {
                    return std::pair{from, AreaCovered(standAt(from), areas)};
                }
                const Vector2 found = NearestClearPlace(from, areas, standAt, frameAt);
                return std::pair{found, AreaCovered(standAt(found), areas)};
            });
            if (!best || covered < best->covered) {
                best = Fit{shape, place, covered};
            }
            if (covered < 0.5f) {
                best = BetterReadShape(*best, him, areas);
                break;
            }
            continue;
        }
        Vector2 place = NearestClearPlace(from, withTheBoard, standAt, frameAt);
        if (AreaCovered(standAt(place), areas) >= 0.5f) {
            place = NearestClearPlace(from, areas, standAt, frameAt);
        }
        const std::vector<Rect> parts = standAt(place);
        const Fit fit{shape, place, AreaCovered(parts, areas), AreaCovered({parts.front()}, board)};
        const bool clear = fit.covered < 0.5f;
        if (!best || (clear && (best->covered >= 0.5f || fit.ofTheBoard < best->ofTheBoard - 0.5f)) ||
            (!clear && best->covered >= 0.5f && fit.covered < best->covered)) {
            best = fit;
        }
    }
    if (best && overTheBoard && best->covered < 0.5f) {
        best = BetterReadShape(*best, him, areas, board);
    }
    if (!best) {
        // No shape reads in few enough lines: the authored one where it starts.
        TakeShape(0);
        atTheStart = StandFrameAt(start);
        best = Fit{0, start, std::numeric_limits<float>::max()};
    }
    return *best;
}

SpeechBubble::Fit SpeechBubble::BetterReadShape(const Fit& found, const std::optional<Rect>& him,
                                                const std::vector<Rect>& areas, const std::vector<Rect>& board) {
    const ShapeMeasure read = MeasuredShape(found.shape);
    const Vector2 pixelsPerView = RectTransformUtility::ScreenRect(*GetComponent<RectTransform>()).Size();
    if (!label || pixelsPerView.x <= 0 || pixelsPerView.y <= 0) {
        return found;
    }
    // "Combina junto a una / roca" in a narrow frame where a wider one beside it reads "Combina junto / a una roca",
    // and "right beside / a rock" on lines of their own where a wider frame beside it reads the line in one line
    // fewer: the place stays, and so does how near the spike stands to him.
    TakeShape(found.shape);
    const Rect there = StandFrameAt(found.place);
    const float gap = him ? SpikeGap(found.place, *him) : 0;
    // A wider shape at the same place reaches nearer the screen's edges: for fewer lines alone no nearer than the
    // bubble's margin, unless the found frame stands nearer.
    const float margin = BubbleMargin * pixelsPerView.x / GetComponent<RectTransform>()->Size().x;
    const std::array<float, 4> roomThere = RoomFromTheEdges(there);
    const auto pressedAgainstAnEdge = [&](const Rect& standing) {
        const std::array<float, 4> room = RoomFromTheEdges(standing);
        for (std::size_t edge = 0; edge < room.size(); ++edge) {
            if (room[edge] < std::min(roomThere[edge], margin) - 0.5f) {
                return true;
            }
        }
        return false;
    };
    // Laying a line out costs more than standing a frame: a shape is laid out only where a frame as wide and as high
    // as the fewest lines that the line may run to in it stands clear at the same place, as the shape's frame then
    // holds that one.
    const auto mayStandThere = [&](int shape) {
        const float lowest =
            static_cast<float>(LeastLines(shape)) * read.lineHeight + kLowerFrameTop + FootMargin(shape);
        frame->SetSizeDelta({FrameWidth(shape), shape == 0 ? _frameSize.y : std::min(lowest, _frameSize.y)});
        const Rect centred = StandFrameAt(found.place);
        for (const float dy : {0.f, there.y - centred.y, there.YMax() - centred.YMax()}) {
            for (const float dx : {0.f, there.x - centred.x, there.XMax() - centred.XMax()}) {
                const Rect standing = StandFrameAt(found.place + Vector2{dx / pixelsPerView.x, dy / pixelsPerView.y});
                const Vector2 outside = WithinTheScreen(standing);
                if (outside.x == 0 && outside.y == 0 && AreaCovered({standing}, areas) < 0.5f) {
                    return true;
                }
            }
        }
        return false;
    };
    Fit better = found;
    int fewest = read.flaws;
    int fewestLines = read.lines;
    std::optional<int> clauseEnds;
    float widest = LineWidth(found.shape);
    for (int shape = 0; shape <= kLastShape; ++shape) {
        // A line runs to fewer lines only where they may run wider: a line without flaws is laid out in no narrower
        // shape, nor in a frame halfway between two.
        if (shape == found.shape || (fewest == 0 && shape > kLowerFrames + kNarrowerFrames) ||
            (fewest == 0 && (LineWidth(shape) <= widest || LeastLines(shape) >= fewestLines)) ||
            !mayStandThere(shape)) {
            continue;
        }
        const ShapeMeasure measure = MeasuredShape(shape, fewest == 0);
        const bool fewerFlaws = measure.flaws < fewest && measure.lines <= std::max(kMostLines, read.lines) &&
                                measure.lines <= read.lines + 1;
        // Fewer lines read better only where they part the line where it parted: "Nothing breaks these iron blocks:
        // not / a match" reads worse than its three lines, each a clause.
        const auto clausesOfTheBest = [&] {
            if (!clauseEnds) {
                clauseEnds = ClauseEnds(better.shape);
            }
            return *clauseEnds;
        };
        const bool fewerLines =
            measure.flaws <= fewest && measure.lines < fewestLines && ClauseEnds(shape) >= clausesOfTheBest();
        if (!measure.holdsTheLine || !(fewerFlaws || fewerLines)) {
            continue;
        }
        TakeShape(shape);
        const Rect centred = StandFrameAt(found.place);
        // Its middle where the found frame has its middle, or the side or end that it has there.
        const std::array<float, 3> across{0, there.x - centred.x, there.XMax() - centred.XMax()};
        const std::array<float, 3> up{0, there.y - centred.y, there.YMax() - centred.YMax()};
        for (const float dy : up) {
            for (const float dx : across) {
                const Vector2 place = found.place + Vector2{dx / pixelsPerView.x, dy / pixelsPerView.y};
                const Rect standing = StandFrameAt(place);
                const Vector2 outside = WithinTheScreen(standing);
                if (outside.x != 0 || outside.y != 0 || (!fewerFlaws && pressedAgainstAnEdge(standing))) {
                    continue;
                }
                const std::vector<Rect> parts = StandFrame(place, him);
                const float covered = AreaCovered(parts, areas);
                const float ofTheBoard = board.empty() ? 0 : AreaCovered({parts.front()}, board);
                if (covered >= 0.5f || ofTheBoard > found.ofTheBoard + 0.5f ||
                    (him && SpikeGap(place, *him) > gap + kSameSpikeGap)) {
                    continue;
                }
                better = Fit{shape, place, covered, ofTheBoard};
                fewest = measure.flaws;
                fewestLines = measure.lines;
                clauseEnds = ClauseEnds(shape);
                widest = LineWidth(shape);
                break;
            }
            if (better.shape == shape) {
                break;
            }
        }
    }
    TakeShape(better.shape);
    StandFrameAt(better.place);
    return better;
}

std::pair<Vector2, float> SpeechBubble::PlaceClearOfTheBoard(int shape, Vector2 from, const std::optional<Rect>& him,
                                                             const std::function<std::pair<Vector2, float>()>& search) {
    const auto same = [&](const ClearOfTheBoard& found) {
        return found.shape == shape && found.from.x == from.x && found.from.y == from.y &&
               found.near == _keepNearTheSpeaker && found.him == him;
    };
    if (const auto found = std::ranges::find_if(_clearOfTheBoard, same); found != _clearOfTheBoard.end()) {
        return {found->place, found->covered};
    }
    const auto [place, covered] = search();
    _clearOfTheBoard.push_back({shape, from, _keepNearTheSpeaker, him, place, covered});
    return {place, covered};
}

void SpeechBubble::AddSightLine(Vector2 from, const Rect& him, const Rect& bubble, std::vector<Rect>& points) {
    const Vector2 to = him.Center();
    const Vector2 towards = to - from;
    const float length = towards.Magnitude();
    // Drawn for each of thousands of places tried: the rectangles' edges are worked out once.
    const auto within = [](const Rect& area) {
        return [x = area.x, y = area.y, xMax = area.XMax(), yMax = area.YMax()](Vector2 point) {
            return point.x >= x && point.x < xMax && point.y >= y && point.y < yMax;
        };
    };
    const auto onHim = within(him);
    const auto onTheBubble = within(bubble);
    points.reserve(points.size() + static_cast<std::size_t>(std::max(length / kSightStep, 0.f)) + 1);
    for (float along = kSightStep; along < length; along += kSightStep) {
        const Vector2 point = from + towards * (along / length);
        if (onHim(point)) {
            break;
        }
        if (!onTheBubble(point)) {
            points.push_back({point.x - kSightPoint / 2, point.y - kSightPoint / 2, kSightPoint, kSightPoint});
        }
    }
}

float SpeechBubble::SideMargin(int shape) const {
    return shape == 0 || IsLowerFrame(shape) ? _textMargins.first.x
                                             : std::min(kNarrowerFrameSide, _textMargins.first.x);
}

float SpeechBubble::FootMargin(int shape) const {
    if (shape == 0) {
        return _hinted ? _textMargins.first.y : -_textMargins.second.y;
    }
    return _hinted ? kLowerFrameBottom : kLowerFrameTop;
}

bool SpeechBubble::ShowsAMoveToPlay() {
    if (!Slot::interactive || Slot::interactive->empty()) {
        return false;
    }
    for (const Ref<DialogueHelper>& hand : ILiveContent::GetAll<DialogueHelper>()) {
        const std::vector<int2>& path = *hand->slots;
        if (!path.empty() && std::ranges::all_of(path, [](int2 coord) {
                return std::ranges::find(*Slot::interactive, coord) != Slot::interactive->end();
            })) {
            return true;
        }
    }
    return false;
}

float SpeechBubble::FrameWidth(int shape) const {
    if (shape == 0) {
        return _frameSize.x;
    }
    if (shape > kLowerFrames + kNarrowerFrames) {
        const auto halfway = static_cast<float>(shape - kLowerFrames - kNarrowerFrames);
        return _frameSize.x * (kNarrowestLowerFrame + kLowerFrameStep * (halfway - 0.5f));
    }
    return shape <= kLowerFrames
               ? _frameSize.x * (kNarrowestLowerFrame + kLowerFrameStep * static_cast<float>(shape - 1))
               : _frameSize.x * (kWidestTallerFrame - kNarrowerFrameStep * static_cast<float>(shape - kLowerFrames));
}

float SpeechBubble::LineWidth(int shape) const {
    return shape == 0 ? _frameSize.x - _textMargins.first.x + _textMargins.second.x
                      : FrameWidth(shape) - 2 * SideMargin(shape);
}

int SpeechBubble::TakeShape(int shape) {
    if (!frame) {
        return 0;
    }
    const Ref<RectTransform> text = label ? label->GetRectTransform() : nullptr;
    if (shape == 0 || !text) {
        frame->SetSizeDelta(_frameSize);
        if (!text) {
            return 0;
        }
        text->SetOffsetMin({_textMargins.first.x, FootMargin(0)});
        text->SetOffsetMax(_textMargins.second);
        return MeasuredShape(0).lines;
    }
    const ShapeMeasure measure = MeasuredShape(shape);
    const float side = SideMargin(shape);
    frame->SetSizeDelta(measure.size);
    text->SetOffsetMin({side, FootMargin(shape)});
    text->SetOffsetMax({-side, -kLowerFrameTop});
    return measure.lines;
}

SpeechBubble::ShapeMeasure SpeechBubble::MeasuredShape(int shape, bool withClauseEnds) {
    // A line is laid out in each shape for each height of the speaker and each way of standing the frame: it is laid
    // out once in each.
    if (label->Text() != _measuredText) {
        _measuredShapes.clear();
        _lengthOnOneLine.reset();
        _measuredText = label->Text();
    }
    const auto index = static_cast<std::size_t>(shape);
    if (index < _measuredShapes.size() && _measuredShapes[index] &&
        (!withClauseEnds || _measuredShapes[index]->clauseEnds)) {
        return *_measuredShapes[index];
    }
    ShapeMeasure measure;
    const TextLayout laidOut = LaidOutIn(LineWidth(shape));
    if (withClauseEnds) {
        measure.clauseEnds = LinesEndingAClause(laidOut, label->Text(), label->Style());
    }
    if (shape == 0) {
        measure.size = _frameSize;
        measure.lines = laidOut.LineCount();
        measure.flaws = laidOut.Flaws();
        measure.holdsTheLine = laidOut.Size().y <= _frameSize.y - FootMargin(0) + _textMargins.second.y + 0.5f;
    } else {
        // As wide as asked and as high as its lines then need: a lower frame never higher than the authored one, a
        // narrower one as high as its lines take it.
        const bool lower = IsLowerFrame(shape);
        const float needed = std::ceil(laidOut.Size().y) + kLowerFrameTop + FootMargin(shape);
        measure.size = {FrameWidth(shape), lower ? std::min(_frameSize.y, needed) : needed};
        measure.lines = laidOut.LineCount();
        measure.flaws = laidOut.Flaws();
        measure.holdsTheLine = !lower || needed <= _frameSize.y;
    }
    measure.lineHeight = laidOut.Size().y / static_cast<float>(std::max(measure.lines, 1));
    if (index >= _measuredShapes.size()) {
        _measuredShapes.resize(index + 1);
    }
    _measuredShapes[index] = measure;
    return measure;
}

int SpeechBubble::ClauseEnds(int shape) {
    return *MeasuredShape(shape, true).clauseEnds;
}

int SpeechBubble::LeastLines(int shape) {
    if (!_lengthOnOneLine) {
        _lengthOnOneLine = LaidOutIn(TextLayout::kUnlimited).Size().x;
    }
    // Each line but the last holds no more than the width, and the space at which it is broken.
    const float width = LineWidth(shape) + label->Style().fontSize;
    return std::max(1, static_cast<int>(std::ceil(*_lengthOnOneLine / width - 0.001f)));
}

TextLayout SpeechBubble::LaidOutIn(float width) const {
    TextStyle style = label->Style();
    style.fit = false;
    style.overflow = TextOverflow::Overflow;
    return TextLayout(label->Text(), style, {0, 0, width, 0});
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
    const Ref<Character> speaker = _speaker;
    const Ref<RectTransform> speakerRect = speaker ? speaker->GetComponent<RectTransform>() : nullptr;
    const bool aloft = speaker && speakerRect && speaker->StandsAboveTheBoard();
    if (std::abs(authored.x) + size.x / 2 <= room && !aloft) {
        frame->SetAnchoredPosition(authored);
        return;
    }
    // Beside him, low in his corner, or on the board's top at his middle's height.
    const float speakerWidth = speakerRect ? speakerRect->Size().x : 0;
    const float beside = std::min(-room + speakerWidth + size.x / 2, room - size.x / 2);
    const float height =
        aloft ? speakerRect->AnchoredPosition().y + speakerRect->Size().y / 2 : size.y / 2 + BubbleMargin;
    frame->SetAnchoredPosition({_right ? -beside : beside, height});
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
