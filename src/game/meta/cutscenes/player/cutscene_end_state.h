#pragma once

#include "engine/core/maths/quaternion.h"
#include "engine/core/ordered_map.h"
#include "game/meta/cutscenes/registry/character_animation.h"

#include <optional>

class TimelineCharacter;

namespace ZarnExtension {
class CameraFollowBehaviour;
}

namespace Velder {
class PlayableDirector;
class TimelineClip;
class Transform;
}

/// Where one character is left, as far as the clips read so far say. At first that is where it stands.
struct TimelineCharacterData {
    explicit TimelineCharacterData(Velder::Ref<TimelineCharacter> character = nullptr);

    /// Reads how the character moves now.
    void ResolveAnimationState();
    void SetPose(ELoopAnimation pose, double time);
    void Apply() const;

    Velder::Ref<TimelineCharacter> characterRef;
    /// The end of the clip that placed it.
    double lastTime = 0;
    Velder::Vector3 lastTargetPosition;
    Velder::Quaternion lastTargetRotation;
    bool isLocalRotation = false;
    double lastAnimationChangeTime = 0;
    /// Whether it ends in the pose rather than in the movement.
    bool lastAnimIsStatic = true;
    ELoopAnimation lastLoopingAnim = ELoopAnimation::Idle;
    ECharacterAnimation lastCharacterAnim = ECharacterAnimation::IDLE;
};

/// Leaves the characters, the island and the camera as a cutscene would, by reading its clips instead of playing
/// them. The clip that ends last wins; on a tie the first does, except that a walk takes over the animation.
class CutsceneEndState {
public:
    static void EvaluateTimeline(const Velder::PlayableDirector& director);

private:
    explicit CutsceneEndState(const Velder::PlayableDirector& director) : _director(director) {}

    void ReadCast();
    void ReadClip(const Velder::TimelineClip& clip, const Velder::Ref<TimelineCharacter>& bound);
    void ReadMotion(const Velder::TimelineClip& clip, TimelineCharacterData& record) const;
    TimelineCharacterData& RecordOf(const Velder::Ref<TimelineCharacter>& character);
    std::optional<Velder::Vector3> FinalView() const;
    Velder::Ref<Velder::Transform> FollowedAtTheEnd(const ZarnExtension::CameraFollowBehaviour& follow) const;

    const Velder::PlayableDirector& _director;
    Velder::OrderedMap<Velder::Ref<TimelineCharacter>, TimelineCharacterData> _records;
    const Velder::TimelineClip* _cameraClip = nullptr;
};
