/*
 * Moves and animates the characters and objects of a cutscene: walks along a spline, looped
 * animations, teleports, placements copied from an animated root, and changes of parent. The walk
 * is the involved one. Its behaviour works out the timing in `OnGraphStart`, and its mixer then
 * starts the character's `SplineFollower`, watches the progress and ends the walk through the
 * path's event, the final turn or the graph's stop. The other mixers use the `Begin` and
 * `Continue` hooks of `CutsceneMixer` and skip their work when the bound object or the marker they
 * need is missing.
 */
#include "game/meta/cutscenes/tracks/motion_tracks.h"

#include "engine/animation/animator.h"
#include "engine/animation/spline/spline.h"
#include "engine/animation/spline/spline_follower.h"
#include "engine/core/reflection/type_builder.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;

namespace ZarnExtension {

namespace {

// Compared as a float with a tolerance, so a tiny duration is refused as well as an exact zero.
void RequireDuration(const Playable& clip) {
    if (Maths::Approximately(static_cast<float>(clip.Duration()), 0)) {
        throw InvalidOperationException("A TransformTween cannot have a duration of zero.");
    }
}

} // namespace

/// The character's own follower does the walking; this only starts and stops it, and turns the character at the end.
class NavigationCharacterMixerBehaviour final : public CutsceneMixer<NavigationCharacterBehaviour> {
    // The share of the walk after which the turn starts: with a `duration` of 10 seconds, just
    // after 9.8.
    static constexpr float TurningFrom = 0.98f;
    static constexpr const char* _idleHash = "Idle";
    static constexpr const char* _speedHash = CharacterAnimation::SpeedHash;

public:
    // Replaces the base loop altogether, so `_bound` is not set here and `_trackBinding` takes its
    // place. The hooks `IsActive`, `Begin` and `Continue` are not called for this track.
    void ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>& binding) override {
        _trackBinding = binding.As<VelderEntity>();
        if (!_trackBinding) {
            return;
        }
        for (int i = 0; i < playable.InputCount(); ++i) {
            NavigationCharacterBehaviour& clip = *playable.InputBehaviour<NavigationCharacterBehaviour>(i);
            const Ref<Spline> path = clip.splinePath.Resolve(*playable.Director());
            // Checked before the clip is marked as begun, so a clip whose path cannot be resolved
            // yet may still start in a later frame. The points must exist because the walk reads
            // the first and the last of them.
            if (!path || path->ControlPoints().empty() || playable.InputWeight(i) < ActiveWeight) {
                continue;
            }
            if (!std::exchange(clip.firstFrameHappened, true)) {
                StartWalking(clip, path);
            }
            // Clip time as a share of the walk, not of the clip. It goes past 1 when the clip
            // outlasts `duration`.
            const float progress = static_cast<float>(playable.Input(i).Time()) * clip.inverseDuration;
            // Sets the walking animation again in each frame, but only while the follower runs.
            // Once the path has finished or the turn has begun, this would otherwise overwrite the
            // idle animation.
            if (progress > 0 && !clip.isFacing && CharacterFollowSpline() && CharacterFollowSpline()->IsEnabled()) {
                UpdateAnimation(clip.characterAnimation);
            }
            if (progress > TurningFrom && clip.tweenRotationWhenPathFinishes) {
                TurnToTheEnd(clip, *path);
            }
        }
    }

private:
    // Puts the character at the start of the path and sets the follower going. A character without
    // a follower is still placed there and can still make the final turn.
    void StartWalking(NavigationCharacterBehaviour& clip, const Ref<Spline>& path) {
        _trackBinding->GetTransform()->SetPosition(path->ControlPoints().front()->Position());
        _endRotation = path->ControlPoints().back()->Rotation();
        if (const Ref<SplineFollower> follower = CharacterFollowSpline()) {
            follower->SetSpline(path);
            // Makes the walk fill its time whatever the path's length: 6 units in 3 seconds give a
            // speed of 2.
            follower->speed = path->Length() / clip.duration;
            follower->SetEnabled(true);
            // Removing first keeps a single subscription when a later clip of the track starts the
            // same follower.
            follower->pathFinished.RemoveAllOf(this);
            follower->pathFinished.Add(this, &NavigationCharacterMixerBehaviour::OnCharacterFinishedPath);
        }
        clip.isFacing = false;
    }

    void TurnToTheEnd(NavigationCharacterBehaviour& clip, const Spline& path) {
        Transform& walker = *_trackBinding->GetTransform();
        // Only the first turning frame stops the walk and places the character; the later ones
        // just go on rotating.
        if (!std::exchange(clip.firstFrameRotation, true)) {
            clip.isFacing = true;
            // The character stands idle for its turn, also when its walk ended early and it has moved since.
            StopFollowing();
            UpdateAnimation(ECharacterAnimation::IDLE);
            // The follower stops short of the end; a skip would put the character there, so playing does too.
            walker.SetPosition(path.ControlPoints().back()->Position());
        }
        // Covers a fraction of the angle that is left in each frame, starting from the current
        // rotation. With `speedRotation` at 0.1, a turn of 90 degrees has 81 left after one frame
        // and 72.9 after two, so it slows down as it nears `_endRotation`.
        walker.SetRotation(Quaternion::Slerp(walker.Rotation(), _endRotation, clip.speedRotation));
    }

    void OnCharacterFinishedPath(const Ref<Spline>&) { StopWalking(); }

    // Ends a walk that is cut off with the graph; without this the follower would carry on after
    // the cutscene.
    void OnGraphStop(Playable&) override { StopWalking(); }

    void StopWalking() {
        // The binding is empty if no frame was processed before the graph stopped, and
        // `CharacterFollowSpline` must not be called then.
        const Ref<SplineFollower> follower = _trackBinding ? CharacterFollowSpline() : nullptr;
        // A follower that is already disabled has been dealt with, so the idle animation is not
        // forced a second time over whatever plays by now.
        if (follower && follower->IsEnabled()) {
            StopFollowing();
            UpdateAnimation(ECharacterAnimation::IDLE);
        }
    }

    // Drops the subscription along with the movement, so the follower no longer calls into this
    // mixer.
    void StopFollowing() {
        if (const Ref<SplineFollower>& follower = CharacterFollowSpline()) {
            follower->SetEnabled(false);
            follower->pathFinished.RemoveAllOf(this);
        }
    }

    void UpdateAnimation(ECharacterAnimation animation) {
        const Ref<Animator> animator = CharacterAnimator();
        if (!animator) {
            return;
        }
        // The same name serves as state and trigger. The trigger is fired only outside that state,
        // since this method runs in each walking frame.
        if (!animator->IsInState(_idleHash)) {
            animator->SetTrigger(_idleHash);
        }
        CharacterAnimation::UpdateMovementAnimation(animator, animation);
    }

    // Looked up on first use and then kept. A failed lookup is not remembered, so the next call
    // searches again. Needs `_trackBinding` to be set.
    const Ref<SplineFollower>& CharacterFollowSpline() {
        if (!_characterFollowSpline) {
            _characterFollowSpline = _trackBinding->GetComponent<SplineFollower>();
        }
        return _characterFollowSpline;
    }

    const Ref<Animator>& CharacterAnimator() {
        if (!_characterAnimator) {
            _characterAnimator = _trackBinding->GetComponentInChildren<Animator>();
        }
        return _characterAnimator;
    }

    Ref<VelderEntity> _trackBinding;
    Quaternion _endRotation;
    Ref<SplineFollower> _characterFollowSpline;
    Ref<Animator> _characterAnimator;
};

class NavigationCharacterTrack final : public TrackOf<NavigationCharacterClip, NavigationCharacterMixerBehaviour> {};

void NavigationCharacterBehaviour::Describe(TypeBuilder<NavigationCharacterBehaviour>& type) {
    type.Field("splinePath", &NavigationCharacterBehaviour::splinePath);
    type.Field("tweenRotationWhenPathFinishes", &NavigationCharacterBehaviour::tweenRotationWhenPathFinishes);
    type.Field("speedRotation", &NavigationCharacterBehaviour::speedRotation);
    type.Field("characterAnimation", &NavigationCharacterBehaviour::characterAnimation);
}
VELDER_REGISTER(NavigationCharacterBehaviour);
VELDER_REGISTER(NavigationCharacterClip);
VELDER_REGISTER(NavigationCharacterTrack);

// The walk takes the clip's length less `_offsetDuration`. With a clip of 4 seconds and an offset
// of 1, `duration` is 3, `inverseDuration` is 1/3, and the progress reaches 1 after 3 seconds.
void NavigationCharacterBehaviour::OnGraphStart(Playable& playable) {
    duration = static_cast<float>(playable.Duration()) - _offsetDuration;
    // Tests the remainder, so a clip exactly as long as the offset is refused too. It would
    // otherwise divide by zero below and in the follower's speed.
    if (Maths::Approximately(duration, 0)) {
        throw InvalidOperationException("A TransformTween cannot have a duration of zero.");
    }
    inverseDuration = 1 / duration;
}

class LoopAnimationsMixerBehaviour final : public CutsceneMixer<LoopAnimationsBehaviour> {
    // Starts the loop once, in the clip's first frame. Nothing in this mixer stops it when the
    // clip ends.
    void Begin(LoopAnimationsBehaviour& clip, Playable&) override {
        _trackBinding = _bound ? _bound->GetTransform() : nullptr;
        PlayLoopAnim(clip.characterAnimation);
    }

    void PlayLoopAnim(ELoopAnimation loopAnim) {
        if (const Ref<Animator>& animator = CharacterAnimator()) {
            // The speed goes to 0 before the loop is requested, so that the loop does not start
            // with the value of an earlier movement.
            ResetCurrentCharacter(animator);
            CharacterAnimation::PlayLoopAnim(animator, loopAnim);
        }
    }

    static void ResetCurrentCharacter(const Ref<Animator>& characterAnim) {
        characterAnim->SetFloat(CharacterAnimation::SpeedHash, 0);
    }

    const Ref<Animator>& CharacterAnimator() {
        // With no bound object the result stays empty, and `PlayLoopAnim` then does nothing.
        if (!_characterAnimator && _trackBinding) {
            _characterAnimator = _trackBinding->Entity()->GetComponentInChildren<Animator>();
        }
        return _characterAnimator;
    }

    Ref<Transform> _trackBinding;
    Ref<Animator> _characterAnimator;
};

class LoopAnimationsTrack final : public TrackOf<LoopAnimationsClip, LoopAnimationsMixerBehaviour> {};

void LoopAnimationsBehaviour::Describe(TypeBuilder<LoopAnimationsBehaviour>& type) {
    type.Field("characterAnimation", &LoopAnimationsBehaviour::characterAnimation);
}
VELDER_REGISTER(LoopAnimationsBehaviour);
VELDER_REGISTER(LoopAnimationsClip);
VELDER_REGISTER(LoopAnimationsTrack);

void LoopAnimationsBehaviour::OnGraphStart(Playable& playable) {
    RequireDuration(playable);
}

class TeleportMixerBehaviour final : public CutsceneMixer<TeleportBehaviour> {
    // Places the object once, so it is free to move during the rest of the clip. If the marker
    // cannot be resolved in that first frame, the clip still counts as begun and is not tried
    // again.
    void Begin(TeleportBehaviour& clip, Playable& input) override {
        const Ref<Transform> marker = clip.location.Resolve(*input.Director());
        if (!_bound || !marker) {
            return;
        }
        _bound->GetTransform()->SetPosition(marker->Position());
        // The position is copied in world space, the rotation relative to the parent.
        if (clip.affectedRotation) {
            _bound->GetTransform()->SetLocalRotation(marker->LocalRotation());
        }
    }
};

class TeleportTrack final : public TrackOf<TeleportClip, TeleportMixerBehaviour> {};

void TeleportBehaviour::Describe(TypeBuilder<TeleportBehaviour>& type) {
    type.Field("location", &TeleportBehaviour::location);
    type.Field("affectedRotation", &TeleportBehaviour::affectedRotation);
}
VELDER_REGISTER(TeleportBehaviour);
VELDER_REGISTER(TeleportClip);
VELDER_REGISTER(TeleportTrack);

/// In each frame, hands the placement of a root that another track animates over to the bound character.
class ApplyRootToCharacterBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<ApplyRootToCharacterBehaviour>& type) {
        type.Field("rootTransform", &ApplyRootToCharacterBehaviour::rootTransform);
    }

    ExposedReference<Transform> rootTransform;
};

class ApplyRootToCharacterMixerBehaviour final : public CutsceneMixer<ApplyRootToCharacterBehaviour> {
    // A higher bar than the usual `ActiveWeight`: a clip at weight 0.0005 would count elsewhere
    // but is passed over here.
    bool IsActive(float weight) const override { return static_cast<double>(weight) >= 0.001; }
    void Continue(ApplyRootToCharacterBehaviour& clip, Playable& input, float) override {
        const Ref<Transform> root = clip.rootTransform.Resolve(*input.Director());
        if (!_bound || !root) {
            return;
        }
        Transform& character = *_bound->GetTransform();
        character.SetPosition(root->Position());
        character.SetRotation(root->Rotation());
        character.SetLocalScale(root->LocalScale());
        // Reset only after its values have been read. The root has to be animated anew before the
        // next frame, or the character would be given the origin, no rotation and a scale of 1.
        root->SetPosition(Vector3::Zero);
        root->SetRotation(Quaternion::Identity);
        root->SetLocalScale(Vector3::One);
    }
};

class ApplyRootToCharacterClip final : public ClipAsset<ApplyRootToCharacterBehaviour> {};
class ApplyRootToCharacterTrack final : public TrackOf<ApplyRootToCharacterClip, ApplyRootToCharacterMixerBehaviour> {};

VELDER_REGISTER(ApplyRootToCharacterBehaviour);
VELDER_REGISTER(ApplyRootToCharacterClip);
VELDER_REGISTER(ApplyRootToCharacterTrack);

/// Moves one object of the scene under another, both by name.
class ReparentNodeBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<ReparentNodeBehaviour>& type) {
        type.Field("PreserveWorldSpace", &ReparentNodeBehaviour::PreserveWorldSpace);
        type.Field("TargetNode", &ReparentNodeBehaviour::TargetNode);
        type.Field("NewParent", &ReparentNodeBehaviour::NewParent);
    }

    bool PreserveWorldSpace = false;
    std::string TargetNode;
    std::string NewParent;
};

class ReparentNodeMixerBehaviour final : public CutsceneMixer<ReparentNodeBehaviour> {
    bool IsActive(float weight) const override { return weight > 0; }
    // Runs once per clip, and the end of the clip does not put the object back under its former
    // parent.
    void Begin(ReparentNodeBehaviour& clip, Playable&) override {
        VelderEntityUtils::ReparentNodesByName(clip.TargetNode, clip.NewParent, clip.PreserveWorldSpace);
    }
    // Clips that become active together are carried out one per frame, in their order, so a later
    // one finds the hierarchy that the earlier one left.
    bool BeginsOneClipAFrame() const override { return true; }
};

class ReparentNodeClip final : public MomentClip<ReparentNodeBehaviour> {};
/// How the clip is listed.
std::string NameOfReparentClip(const ReparentNodeClip&) {
    return std::string("ReparentNodeClip");
}
class ReparentNodeTrack final
    : public NamedClipsTrack<ReparentNodeClip, ReparentNodeMixerBehaviour, NameOfReparentClip> {};

VELDER_REGISTER(ReparentNodeBehaviour);
VELDER_REGISTER(ReparentNodeClip);
VELDER_REGISTER(ReparentNodeTrack);

} // namespace ZarnExtension
