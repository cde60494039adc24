#include "game/match3/dialogue/character.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"

using namespace Velder;

VELDER_REGISTER(CharacterPose);
VELDER_REGISTER(Character);

void Character::SetPose(const std::string& pose) {
    currentPose = nullptr;
    for (const Ref<CharacterPose>& candidate : Entity()->GetComponentsInChildren<CharacterPose>(true)) {
        const bool chosen = !currentPose && candidate->Entity()->Name() == pose;
        if (chosen) {
            currentPose = candidate;
        }
        candidate->Entity()->SetActive(chosen);
    }
}
