/*
 * Works out how a cutscene leaves the map and puts everything there in one go. EvaluateTimeline
 * first takes the cast's marks from SetupTimeline, then reads the clips of each track that is not
 * muted, and collects one record per character. The records are applied after the last clip has
 * been read, and the camera follows after them. Clips come track by track and not in order of
 * time, so each record remembers the end times of the clips that shaped it and compares later ones
 * with those.
 */
#include "game/meta/cutscenes/player/cutscene_end_state.h"

#include "engine/animation/spline/spline.h"
#include "engine/timeline/timeline.h"
#include "game/meta/cutscenes/dialogue/dialogue_character.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/player/setup_timeline.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/cutscenes/tracks/camera_tracks.h"
#include "game/meta/cutscenes/tracks/dialogue_track.h"
#include "game/meta/cutscenes/tracks/motion_tracks.h"
#include "game/meta/cutscenes/tracks/spawn_object_track.h"
#include "game/meta/map/camera/base_camera_controller.h"

using namespace Velder;
using namespace ZarnExtension;

// Without a character the defaults stay, as there is nothing to read from. The rotation taken here
// is a world rotation, which matches isLocalRotation being false.
TimelineCharacterData::TimelineCharacterData(Ref<TimelineCharacter> character) : characterRef(character) {
    if (character) {
        lastTargetPosition = character->GetTransform()->Position();
        lastTargetRotation = character->GetTransform()->Rotation();
        ResolveAnimationState();
    }
}

void TimelineCharacterData::ResolveAnimationState() {
    const ECharacterAnimation movement = CharacterAnimation::CurrentMovement(characterRef->Animator);
    lastAnimIsStatic = movement == ECharacterAnimation::IDLE;
    // A pose is read only from a character that stands; for a moving one the pose is a placeholder
    // and the movement counts.
    lastLoopingAnim = lastAnimIsStatic ? CharacterAnimation::CurrentPose(characterRef->Animator) : ELoopAnimation::Idle;
    lastCharacterAnim = movement;
}

void TimelineCharacterData::SetPose(ELoopAnimation pose, double time) {
    // Strictly later, so after a pose that ends at 6 another one ending at 6 is ignored. A clip
    // that ends at 0 changes nothing.
    if (time > lastAnimationChangeTime) {
        lastAnimationChangeTime = time;
        lastLoopingAnim = pose;
        lastAnimIsStatic = true;
    }
}

void TimelineCharacterData::Apply() const {
    Transform& transform = *characterRef->GetTransform();
    transform.SetPosition(lastTargetPosition);
    // Rotations copied from a marker are relative to a parent, those worked out from a path or
    // read from the character are in world space. Mixing them up would turn a character whose
    // parent is rotated.
    if (isLocalRotation) {
        transform.SetLocalRotation(lastTargetRotation);
    } else {
        transform.SetRotation(lastTargetRotation);
    }
    if (lastAnimIsStatic) {
        CharacterAnimation::UpdateStaticCharacterAnimation(*characterRef, lastLoopingAnim);
    } else {
        CharacterAnimation::UpdateMovementAnimation(characterRef->Animator, lastCharacterAnim);
    }
}

void CutsceneEndState::EvaluateTimeline(const PlayableDirector& director) {
    if (!director.timeline) {
        return;
    }
    CutsceneEndState state(director);
    // Comes before the clips, so that the marks serve as the starting placement which a clip can
    // replace.
    state.ReadCast();
    for (const Ref<TrackAsset>& track : director.timeline->Tracks()) {
        if (track->muted) {
            continue;
        }
        const Ref<VelderEntity> bound = director.GetBinding(track).As<VelderEntity>();
        for (const Ref<TimelineClip>& clip : track->Clips()) {
            state.ReadClip(*clip, bound ? bound->GetComponent<TimelineCharacter>() : nullptr);
        }
    }

    // Has to precede FinalView, which may read the position of a character that the camera follows
    // and needs its final one.
    for (const auto& [character, record] : state._records) {
        record.Apply();
    }
    if (const std::optional<Vector3> view = state.FinalView()) {
        CutsceneStage::CurrentCamera()->GetTransform()->SetPosition(CutsceneStage::CameraPositionFor(*view));
    }
    // Comes last, so that the stored placement is the one the camera has just been given.
    CutsceneStage::SaveCamera();
}

// The first request for a character captures how it stands now; later ones return the same record
// with what the clips have added.
TimelineCharacterData& CutsceneEndState::RecordOf(const Ref<TimelineCharacter>& character) {
    TimelineCharacterData* record = _records.Find(character);
    return record ? *record : _records.Add(character, TimelineCharacterData(character));
}

void CutsceneEndState::ReadCast() {
    const Ref<SetupTimeline> setup = _director.GetComponent<SetupTimeline>();
    if (!setup) {
        return;
    }
    for (const auto& [name, mark] : setup->CharacterNames) {
        if (const Ref<TimelineCharacter> character = CutsceneStage::Registry()->FindCharacterByName(name)) {
            TimelineCharacterData& record = RecordOf(character);
            // lastTime stays 0, so a teleport or walk that ends after 0 overrides the mark.
            record.lastTargetPosition = mark->Position();
            record.lastTargetRotation = mark->LocalRotation();
            record.isLocalRotation = true;
        }
    }
}

void CutsceneEndState::ReadClip(const TimelineClip& clip, const Ref<TimelineCharacter>& bound) {
    const auto flight = clip.asset.As<CameraTransitionClip>();
    // A camera flight that does not keep its position has no say in where the camera ends.
    if (clip.asset.Is<CameraFollowClip>() || (flight && flight->Template.keepPosition)) {
        if (clip.End() > (_cameraClip ? _cameraClip->End() : 0)) {
            _cameraClip = &clip;
        }
    } else if (const auto spawn = clip.asset.As<SpawnObjectPlayableAsset>()) {
        // Takes effect while reading, in the order of tracks and clips, and not together with the
        // records.
        spawn->Template.ChangeIsland(false);
    } else if (const auto dialogue = clip.asset.As<DialogueClip>()) {
        // The entries of one clip share its end time, so if a character appears twice the first
        // entry sets the pose.
        for (const Dialogue2DCharacter& entry : dialogue->Template.dialogues) {
            if (!entry.character) {
                continue;
            }
            if (const auto character = CutsceneStage::Registry()->FindCharacterByName(entry.character->characterName)) {
                RecordOf(character).SetPose(entry.pose3d, clip.End());
            }
        }
    } else if (bound) {
        ReadMotion(clip, RecordOf(bound));
    }
}

void CutsceneEndState::ReadMotion(const TimelineClip& clip, TimelineCharacterData& record) const {
    // Poses are judged by their own time, before the check on placement. After a teleport that
    // ends at 8, a pose that ends at 6 still counts unless a later animation is known.
    if (const auto pose = clip.asset.As<LoopAnimationsClip>()) {
        record.SetPose(pose->Template.characterAnimation, clip.End());
    }
    if (clip.End() <= record.lastTime) {
        return;
    }

    if (const auto teleport = clip.asset.As<TeleportClip>()) {
        // A marker that cannot be resolved leaves lastTime as it is, so a clip that ends earlier
        // can still place the character.
        if (const Ref<Transform> marker = teleport->Template.location.Resolve(_director)) {
            record.lastTime = clip.End();
            record.lastTargetPosition = marker->Position();
            if (teleport->Template.affectedRotation) {
                record.lastTargetRotation = marker->LocalRotation();
                record.isLocalRotation = true;
            }
        }
    } else if (const auto walk = clip.asset.As<NavigationCharacterClip>()) {
        // A walk without a path or points still claims the time and the animation, but leaves the
        // character where the record has it.
        record.lastTime = clip.End();
        const Ref<Spline> path = walk->Template.splinePath.Resolve(_director);
        if (const auto points = path ? path->ControlPoints() : std::vector<Ref<Transform>>(); !points.empty()) {
            record.lastTargetPosition = points.back()->Position();
            // One point gives no direction, so its own rotation is used. With more, the character
            // faces along the last stretch: from (0,0,2) to (3,0,2) that is (3,0,0).
            record.isLocalRotation = points.size() == 1;
            record.lastTargetRotation =
                record.isLocalRotation
                    ? points.back()->LocalRotation()
                    : Quaternion::LookRotation(points.back()->Position() - points.end()[-2]->Position());
        }
        // Equal times let the walk in after a pose, while the strict comparison in SetPose keeps a
        // pose out after the walk, so the order of reading does not matter between the two.
        if (clip.End() >= record.lastAnimationChangeTime) {
            record.lastAnimationChangeTime = clip.End();
            record.lastCharacterAnim = ECharacterAnimation::IDLE;
            record.lastAnimIsStatic = false;
        }
    }
}

std::optional<Vector3> CutsceneEndState::FinalView() const {
    const Ref<PlayableAsset> asset = _cameraClip ? _cameraClip->asset : nullptr;
    if (const auto follow = asset.As<CameraFollowClip>()) {
        if (const Ref<Transform> target = FollowedAtTheEnd(follow->Template)) {
            return target->Position() + follow->Template.offset;
        }
    } else if (const auto flight = asset.As<CameraTransitionClip>()) {
        if (const Ref<Transform> point = flight->Template.goToDummy.Resolve(_director)) {
            return point->Position();
        }
    }
    // Reached when no camera clip counts or its target cannot be resolved. Without a setup either,
    // the result is empty and the camera is not moved.
    const Ref<SetupTimeline> setup = _director.GetComponent<SetupTimeline>();
    return setup ? std::optional(setup->OpeningView()) : std::nullopt;
}

// Only a character that this cutscene moves is known to stand where it ends; for any other name the camera follows the
// clip's own object, as far as it has one.
Ref<Transform> CutsceneEndState::FollowedAtTheEnd(const ZarnExtension::CameraFollowBehaviour& follow) const {
    if (!follow.followSceneObject.empty()) {
        for (const auto& [character, record] : _records) {
            if (character && character->Name() == follow.followSceneObject) {
                return character->GetTransform();
            }
        }
    }
    return follow.followPrefabObject.Resolve(_director);
}
