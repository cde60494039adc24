/*
 * Gives cutscenes a character's attachment points and its walking state, and enters the character
 * in the registry. The two registration hooks extend those of TimelineNode, so a character is
 * listed both as a node and as a character and leaves both lists again.
 */
#include "game/meta/cutscenes/registry/timeline_character.h"

#include "engine/animation/animator.h"
#include "engine/animation/spline/spline_follower.h"
#include "engine/core/reflection/type_builder.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"

using namespace Velder;

void TimelineCharacterBone::Describe(TypeBuilder<TimelineCharacterBone>& type) {
    type.Field("_offset", &TimelineCharacterBone::Offset);
}
VELDER_REGISTER(TimelineCharacterBone);

void TimelineCharacter::Describe(TypeBuilder<TimelineCharacter>& type) {
    type.Field("_followSpline", &TimelineCharacter::FollowSpline);
    type.Field("_animator", &TimelineCharacter::Animator);
    type.Field("_isDragon", &TimelineCharacter::IsDragon);
    type.Field("_bones", &TimelineCharacter::Bones);
}
VELDER_REGISTER(TimelineCharacter);

Ref<TimelineCharacterBone> TimelineCharacter::FindBone(const std::string& boneName) const {
    // A bone whose object has lost its name is no attachment point.
    if (boneName.empty()) {
        return nullptr;
    }
    // Empty entries are passed over, and of several bones with one name the first wins.
    for (const Ref<TimelineCharacterBone>& bone : Bones) {
        if (bone && bone->Name() == boneName) {
            return bone;
        }
    }
    return nullptr;
}

bool TimelineCharacter::IsWalking() const {
    // The follower's enabled flag is the only sign of walking, so a character without a follower
    // never walks.
    return FollowSpline && FollowSpline->IsEnabled();
}

void TimelineCharacter::OnRegisterToTimelineCache(CachedTimelineObjectsController& registry) {
    // The base goes first because it strips "(Clone)" from the entity's name, and AddCharacter
    // compares by that name: "Guest(Clone)" has to be "Guest" by then to replace an earlier
    // "Guest".
    TimelineNode::OnRegisterToTimelineCache(registry);
    registry.AddCharacter(this, true);
}

void TimelineCharacter::OnUnregisterFromTimelineCache(CachedTimelineObjectsController& registry) {
    TimelineNode::OnUnregisterFromTimelineCache(registry);
    registry.RemoveCharacter(this);
}
