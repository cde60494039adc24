#include "game/match3/dialogue/character.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/effects/players/content_animator.h"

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
