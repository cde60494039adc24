#include "game/match3/dialogue/character.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/dialogue/dialogue_helper.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/mentor/character_actions.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <algorithm>
#include <iterator>

using namespace Velder;

VELDER_REGISTER(CharacterPose);
VELDER_REGISTER(Character);

void Character::Describe(TypeBuilder<Character>& type) {}

void Character::Awake() {
    animator = GetComponent<ContentAnimator>();
    // A character that wakes late, inside an overlay that was off, keeps the pose it was given meanwhile.
    if (!_posesCollected) {
        CollectPoses();
        SetPose({});
    }
}

namespace {

/// Room kept between the figure and what it stands under or beside, in the canvas's units.
constexpr float kRoomBelowWhatIsKeptClear = 8;
/// The child of each pose that draws the rest of him below his bust, his robe down to his shoes, where he stands above
/// the screen's bottom edge; it hangs below his rectangle by a share of its height, as its anchors have it.
constexpr const char* kTheRestOfHim = "Below";
/// The steps of his share of his full height tried for him on the board's top, tallest first.
constexpr float kShareStep = 0.02f;

} // namespace

void Character::LateUpdate() {
    if (standsUnderWhatIsKeptClear) {
        StandUnderWhatIsKeptClear();
    }
}

namespace {

/// The most of his full size, as a share, that a figure of `size` can take standing on `floor` with the outer side of
/// its picture at `edge` on the screen, from where it reaches to the left in the right corner and to the right in the
/// left one, a little way from what is marked: below what is over it, or short of what stands beside it. What no
/// share of `kShortestShare` or more clears is passed over where `overlooks` asks for it, as what stands at his feet
/// when he can stand nowhere else.
float ShareAt(float edge, bool right, float floor, Vector2 size, const std::vector<Rect>& areas, float room,
              bool overlooks = false) {
    const float reach = right ? edge : static_cast<float>(Screen::Width()) - edge;
    float share = std::min(1.0f, reach / size.x);
    for (const Rect& area : areas) {
        if (area.width <= 0 || area.height <= 0) {
            continue;
        }
        const Rect kept = Rect::MinMax(area.Min() - Vector2{room, room}, area.Max() + Vector2{room, room});
        const bool outside = right ? kept.x >= edge : kept.XMax() <= edge;
        if (outside || kept.YMax() <= floor) {
            continue;
        }
        const float under = (kept.y - floor) / size.y;
        const float apart = right ? edge - kept.XMax() : kept.x - edge;
        const float clear = std::max(under, apart > 0 ? apart / size.x : -1.0f);
        if (!overlooks || clear >= Character::kShortestShare) {
            share = std::min(share, clear);
        }
    }
    return share;
}

} // namespace

void Character::StandUnderWhatIsKeptClear() {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    if (!_fullSize) {
        _fullSize = rect->SizeDelta();
        _cornerPosition = rect->AnchoredPosition();
        _cornerScale = rect->LocalScale();
    }
    const Vector2 shown = rect->SizeDelta();
    const Vector2 shownAt = rect->AnchoredPosition();
    const Vector3 shownScale = rect->LocalScale();
    rect->SetSizeDelta(*_fullSize);
    rect->SetAnchoredPosition(_cornerPosition);
    rect->SetLocalScale(_cornerScale);
    const Rect full = RectTransformUtility::ScreenRect(*rect);
    if (full.height <= 0 || _fullSize->y <= 0) {
        rect->SetSizeDelta(shown);
        rect->SetAnchoredPosition(shownAt);
        rect->SetLocalScale(shownScale);
        return;
    }
    const float pixelsPerUnit = full.height / _fullSize->y;
    const float room = kRoomBelowWhatIsKeptClear * pixelsPerUnit;
    // The hand that shows a swap hangs below its cell, under a board's bottom row as far as its own height, and at
    // his full height his hat stood against it.
    std::vector<Rect> areas = TutorialKeepClear::MarkedAreas();
    const std::vector<Rect> hands = DialogueHelper::AllPicturesAlongTheirPaths();
    std::ranges::copy(hands, std::back_inserter(areas));
    // A mirrored figure stands in the right corner, his picture reaching to the left from its edge, and looks to the
    // left, at the board.
    const bool right = _cornerScale.x < 0;
    const float edge = right ? full.XMax() : full.x;
    std::optional<Stand> stand = StandIn(edge, right, full, areas, room);
    bool crossed = false;
    if (!stand && !OtherCornerIsTaken()) {
        // Across the screen his picture is mirrored back, so that he still looks at the board.
        const float there = static_cast<float>(Screen::Width()) - edge;
        stand = StandIn(there, !right, full, areas, room);
        crossed = stand.has_value();
    }
    if (stand && !crossed && !hands.empty() && !OtherCornerIsTaken()) {
        // Where the hand hangs beside him and leaves him shorter, he stands in the other corner if it holds him taller:
        // between the hand and the boosters' button he stood short, with the other corner's room empty.
        const std::vector<Rect> marked(areas.begin(), areas.end() - static_cast<std::ptrdiff_t>(hands.size()));
        const std::optional<Stand> withoutTheHand = StandIn(edge, right, full, marked, room);
        const float there = static_cast<float>(Screen::Width()) - edge;
        if (const std::optional<Stand> across = StandIn(there, !right, full, areas, room);
            withoutTheHand && withoutTheHand->share > stand->share + 0.01f && across &&
            across->share > stand->share + 0.01f) {
            stand = across;
            crossed = true;
        }
    }
    if (_spot == Spot::TheOtherCorner && !OtherCornerIsTaken()) {
        // Across from where the rules above stand him, mirrored so that he still looks at the board.
        const bool across = crossed ? right : !right;
        const float there = across == right ? edge : static_cast<float>(Screen::Width()) - edge;
        if (const std::optional<Stand> other = StandIn(there, across, full, areas, room)) {
            stand = other;
            crossed = across != right;
        }
    }
    if (_spot == Spot::AboveTheBoard) {
        if (std::optional<Stand> aloft = StandOnTheBoard(edge, right, full, areas, room)) {
            // Which corner he stands in, told by where the outer side of his picture stands.
            crossed = (aloft->edge > static_cast<float>(Screen::Width()) / 2) != right;
            stand = aloft;
        }
    }
    if (!stand) {
        // Clear of what is at his feet nowhere: he stands in his corner as tall as what is over him lets him.
        stand = Stand{ShareAt(edge, right, full.y, full.Size(), areas, room, true), edge};
    }
    const float share = std::max(std::min(stand->share, _tallestShare), kShortestShare);
    const Vector2 fitted = *_fullSize * share;
    // His picture's outer side is where his rectangle's pivot stands, whichever way it is mirrored; on the board's top
    // the rest of him, hanging below his rectangle in proportion to it, keeps to its place a little way above it.
    const float lifted = stand->floor ? *stand->floor - full.y - (1 - share) * HangingBelow(full.height) : 0;
    const Vector2 at = _cornerPosition + Vector2{(stand->edge - edge) / pixelsPerUnit, lifted / pixelsPerUnit};
    _aboveTheBoard = stand->floor.has_value();
    DrawTheRestOfHim(_aboveTheBoard);
    const Vector3 scale = crossed ? Vector3{-_cornerScale.x, _cornerScale.y, _cornerScale.z} : _cornerScale;
    // Left as it stands when it hardly changes, so that a figure that fits is not laid out again every frame.
    rect->SetSizeDelta((fitted - shown).Magnitude() < 0.5f ? shown : fitted);
    rect->SetAnchoredPosition((at - shownAt).Magnitude() < 0.5f ? shownAt : at);
    rect->SetLocalScale(scale);
}

void Character::StandNoTallerThan(float share) {
    _tallestShare = share;
    if (standsUnderWhatIsKeptClear) {
        StandUnderWhatIsKeptClear();
    }
}

void Character::StandAt(Spot spot) {
    _spot = spot;
    if (standsUnderWhatIsKeptClear) {
        StandUnderWhatIsKeptClear();
    }
}

bool Character::StandsAboveTheBoard() const {
    return _aboveTheBoard;
}

Rect Character::FigureOnScreen() const {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect) {
        return {};
    }
    const Rect bust = RectTransformUtility::ScreenRect(*rect);
    const Ref<RectTransform> rest = _aboveTheBoard ? TheRestOfHim() : nullptr;
    if (!rest) {
        return bust;
    }
    return bust.Union(RectTransformUtility::ScreenRect(*rest));
}

Ref<RectTransform> Character::TheRestOfHim() const {
    const Ref<CharacterPose> pose = currentPose;
    const Ref<Transform> below = pose ? pose->GetTransform()->Find(kTheRestOfHim) : nullptr;
    return below ? below.As<RectTransform>() : nullptr;
}

void Character::DrawTheRestOfHim(bool drawn) {
    for (const Ref<CharacterPose>& pose : poses) {
        if (const Ref<Transform> below = pose->GetTransform()->Find(kTheRestOfHim)) {
            if (below->Entity()->IsActiveSelf() != drawn) {
                below->Entity()->SetActive(drawn);
            }
        }
    }
}

float Character::HangingBelow(float height) const {
    const Ref<RectTransform> rest = TheRestOfHim();
    return rest ? std::max(-rest->AnchorMin().y, 0.f) * height : 0;
}

std::optional<Character::Stand> Character::StandOnTheBoard(float edge, bool right, const Rect& full,
                                                           const std::vector<Rect>& areas, float room) const {
    const Ref<FieldAssistant> field = FieldAssistant::main;
    if (!TheRestOfHim() || !field || !field->sceneFolder) {
        return std::nullopt;
    }
    const std::vector<Rect> board = TutorialKeepClear::MarkedAreas(field->sceneFolder);
    if (board.empty()) {
        return std::nullopt;
    }
    float top = 0;
    for (const Rect& mark : board) {
        top = std::max(top, mark.YMax());
    }
    std::optional<Stand> best;
    for (const bool side : {right, !right}) {
        if (side != right && OtherCornerIsTaken()) {
            continue;
        }
        const float there = side == right ? edge : static_cast<float>(Screen::Width()) - edge;
        // The rest of him hangs below his rectangle, so much the less as he stands shorter: the tallest share that
        // holds him with his feet a little way above the board, his rectangle standing at `floor` at his full height.
        const float floor = top + room + HangingBelow(full.height);
        const float screenTop = static_cast<float>(Screen::Height()) - room;
        float share = 0;
        for (float tried = 1; tried >= kShortestShare - 0.001f && share == 0; tried -= kShareStep) {
            const float lowered = floor - (1 - tried) * HangingBelow(full.height);
            const float holds =
                std::min(ShareAt(there, side, lowered, full.Size(), areas, room), (screenTop - lowered) / full.height);
            share = holds >= tried - 0.001f ? tried : 0;
        }
        if (share >= kShortestShare && (!best || share > best->share + 0.01f)) {
            best = Stand{share, there, floor};
        }
    }
    return best;
}

bool Character::StandsOnTheRight() const {
    return GetTransform()->LocalScale().x < 0;
}

bool Character::OtherCornerIsTaken() const {
    if (!ActionCharacter::current) {
        return false;
    }
    for (const auto& [corner, character] : *ActionCharacter::current) {
        if (character && character.Get() != this) {
            return true;
        }
    }
    return false;
}

std::optional<Character::Stand> Character::StandIn(float edge, bool right, const Rect& full,
                                                   const std::vector<Rect>& areas, float room) const {
    const float share = ShareAt(edge, right, full.y, full.Size(), areas, room);
    if (share >= kShortestShare) {
        return Stand{share, edge};
    }
    // What comes down to his feet in the corner, which no share of his height clears, he steps aside from, towards
    // the screen's middle, and no further.
    float aside = edge;
    for (const Rect& area : areas) {
        if (area.width <= 0 || area.height <= 0) {
            continue;
        }
        const float near = right ? area.x - room : area.XMax() + room;
        const bool atHisFeet = area.y - room - full.y < full.height * kShortestShare && area.YMax() + room > full.y &&
                               (right ? near < edge && area.XMax() + room > edge - full.width * kShortestShare
                                      : near > edge && area.x - room < edge + full.width * kShortestShare);
        if (atHisFeet) {
            aside = right ? std::min(aside, near) : std::max(aside, near);
        }
    }
    if (aside == edge) {
        return std::nullopt;
    }
    const float besideIt = ShareAt(aside, right, full.y, full.Size(), areas, room);
    if (besideIt < kShortestShare) {
        return std::nullopt;
    }
    return Stand{besideIt, aside};
}

void Character::CollectPoses() {
    poses = GetComponentsInChildren<CharacterPose>(true);
    _posesCollected = true;
}

std::vector<std::string> Character::GetAnimationNames() const {
    return {"Show", "Hide"};
}

void Character::SetPose(const std::string& pose) {
    if (!_posesCollected) {
        CollectPoses();
    }
    currentPose = nullptr;
    for (const Ref<CharacterPose>& candidate : poses) {
        if (!currentPose && candidate->Entity()->Name() == pose) {
            currentPose = candidate;
        }
    }
    for (const Ref<CharacterPose>& candidate : poses) {
        candidate->Entity()->SetActive(candidate == currentPose);
    }
}

bool Character::IsAnimating() const {
    return animator && animator->IsPlaying();
}

Routine Character::Show() {
    Entity()->SetActive(true);
    if (animator) {
        co_yield animator->PlayAndWait("Show");
    }
}

Routine Character::Hide() {
    if (animator) {
        co_yield animator->PlayAndWait("Hide");
    }
    Entity()->SetActive(false);
}
