#include "game/match3/dialogue/character.h"

#include "engine/core/reflection/type_builder.h"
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

/// Room kept between the figure and what it stands under, in the canvas's units.
constexpr float kRoomBelowWhatIsKeptClear = 8;

} // namespace

void Character::LateUpdate() {
    if (standsUnderWhatIsKeptClear) {
        StandUnderWhatIsKeptClear();
    }
}

void Character::StandUnderWhatIsKeptClear() {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    if (!_fullSize) {
        _fullSize = rect->SizeDelta();
    }
    const Vector2 shown = rect->SizeDelta();
    rect->SetSizeDelta(*_fullSize);
    const Rect full = RectTransformUtility::ScreenRect(*rect);
    if (full.height <= 0 || _fullSize->y <= 0) {
        rect->SetSizeDelta(shown);
        return;
    }
    const float room = kRoomBelowWhatIsKeptClear * full.height / _fullSize->y;
    float share = 1;
    for (const Rect& area : TutorialKeepClear::MarkedAreas()) {
        if (area.width <= 0 || area.height <= 0 || !area.Overlaps(full)) {
            continue;
        }
        // What comes down to his feet, as a button in his corner, stays covered however short he stands.
        const float under = (area.y - room - full.y) / full.height;
        if (under >= kShortestShare) {
            share = std::min(share, under);
        }
    }
    const Vector2 fitted = *_fullSize * share;
    // Left as it stands when it hardly changes, so that a figure that fits is not laid out again every frame.
    rect->SetSizeDelta((fitted - shown).Magnitude() < 0.5f ? shown : fitted);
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
