#pragma once

#include "game/meta/cutscenes/registry/timeline_node.h"

namespace Velder {
class Animator;
class SplineFollower;
}

/// A point of a character, named by its entity, to which a cutscene can attach things.
class TimelineCharacterBone final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TimelineCharacterBone>& type);

    Velder::Vector3 Offset;
};

/// A dragon or a person that can act in a cutscene.
class TimelineCharacter final : public TimelineNode {
public:
    static void Describe(Velder::TypeBuilder<TimelineCharacter>& type);

    Velder::Ref<TimelineCharacterBone> FindBone(const std::string& boneName) const;
    /// While it walks it takes no pose.
    bool IsWalking() const;

    Velder::Ref<Velder::SplineFollower> FollowSpline;
    Velder::Ref<Velder::Animator> Animator;
    bool IsDragon = false;
    std::vector<Velder::Ref<TimelineCharacterBone>> Bones;

private:
    void OnRegisterToTimelineCache(CachedTimelineObjectsController& registry) override;
    void OnUnregisterFromTimelineCache(CachedTimelineObjectsController& registry) override;
};
