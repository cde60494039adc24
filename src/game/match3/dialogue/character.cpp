#include "game/match3/dialogue/character.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include <algorithm>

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

} // namespace

void Character::LateUpdate() {
    if (standsUnderWhatIsKeptClear) {
        StandUnderWhatIsKeptClear();
    }
}

namespace {

/// The most of his full height, as a share, that keeps the figure standing at `full` a little way below what is
/// marked above him. What comes down to his feet, which no such share clears, is left to `atHisFeet` when asked for.
float ShareUnder(const Rect& full, const std::vector<Rect>& areas, float room, std::vector<Rect>* atHisFeet) {
    float share = 1;
    for (const Rect& area : areas) {
        if (area.width <= 0 || area.height <= 0 || !area.Overlaps(full)) {
            continue;
        }
        const float under = (area.y - room - full.y) / full.height;
        if (under >= Character::kShortestShare) {
            share = std::min(share, under);
        } else if (atHisFeet) {
            atHisFeet->push_back(area);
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
    }
    const Vector2 shown = rect->SizeDelta();
    const Vector2 shownAt = rect->AnchoredPosition();
    rect->SetSizeDelta(*_fullSize);
    rect->SetAnchoredPosition(_cornerPosition);
    const Rect full = RectTransformUtility::ScreenRect(*rect);
    if (full.height <= 0 || _fullSize->y <= 0) {
        rect->SetSizeDelta(shown);
        rect->SetAnchoredPosition(shownAt);
        return;
    }
    const float pixelsPerUnit = full.height / _fullSize->y;
    const float room = kRoomBelowWhatIsKeptClear * pixelsPerUnit;
    const std::vector<Rect> areas = TutorialKeepClear::MarkedAreas();
    std::vector<Rect> atHisFeet;
    float share = ShareUnder(full, areas, room, &atHisFeet);
    float step = 0;
    if (!atHisFeet.empty()) {
        StepAside(full, areas, atHisFeet, room, share, step);
    }
    const Vector2 fitted = *_fullSize * share;
    const Vector2 at = _cornerPosition + Vector2{step / pixelsPerUnit, 0};
    // Left as it stands when it hardly changes, so that a figure that fits is not laid out again every frame.
    rect->SetSizeDelta((fitted - shown).Magnitude() < 0.5f ? shown : fitted);
    rect->SetAnchoredPosition((at - shownAt).Magnitude() < 0.5f ? shownAt : at);
}

void Character::StepAside(const Rect& full, const std::vector<Rect>& areas, const std::vector<Rect>& atHisFeet,
                          float room, float& share, float& step) const {
    // A mirrored figure stands in the right corner and steps to the left.
    const bool right = GetTransform()->LocalScale().x < 0;
    float outer = right ? full.XMax() : full.x;
    for (const Rect& area : atHisFeet) {
        outer = right ? std::min(outer, area.x - room) : std::max(outer, area.XMax() + room);
    }
    // The room beside what he steps from reaches to the screen's edge, or to what is marked beside him there, as
    // high as he stands under what is marked over him.
    const float top = full.y + full.height * share;
    float inner = right ? 0 : static_cast<float>(Screen::Width());
    for (const Rect& area : areas) {
        const bool besideHim = area.width > 0 && area.height > 0 && area.y < top && area.YMax() > full.y;
        if (!besideHim || std::ranges::find(atHisFeet, area) != atHisFeet.end()) {
            continue;
        }
        if (right && area.XMax() <= outer) {
            inner = std::max(inner, area.XMax() + room);
        } else if (!right && area.x >= outer) {
            inner = std::min(inner, area.x - room);
        }
    }
    const float width = right ? outer - inner : inner - outer;
    const float widthShare = std::min(1.0f, width / full.width);
    if (widthShare < kShortestShare) {
        return;
    }
    const float moved = right ? outer - full.XMax() : outer - full.x;
    Rect aside = full;
    aside.x += moved;
    const float heightShare = ShareUnder(aside, areas, room, nullptr);
    if (heightShare < kShortestShare) {
        return;
    }
    share = std::min(widthShare, heightShare);
    step = moved;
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
