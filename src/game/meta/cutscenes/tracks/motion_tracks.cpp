#include "game/meta/cutscenes/tracks/motion_tracks.h"

#include "engine/animation/animator.h"
#include "engine/animation/spline/spline.h"
#include "engine/animation/spline/spline_follower.h"
#include "engine/core/reflection/type_builder.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;

namespace ZarnExtension {

namespace {

void RequireDuration(const Playable& clip) {
    if (Maths::Approximately(static_cast<float>(clip.Duration()), 0)) {
        throw InvalidOperationException("A TransformTween cannot have a duration of zero.");
    }
}

} // namespace

/// The character's own follower does the walking; this only starts and stops it.
class NavigationCharacterMixerBehaviour final : public CutsceneMixer<NavigationCharacterBehaviour> {
    static constexpr float TurningFrom = 0.98f;

    void Begin(NavigationCharacterBehaviour& clip, Playable& input) override {
        const Ref<Spline> path = clip.splinePath.Resolve(*input.Director());
        _follower = _bound && path && !path->ControlPoints().empty() ? _bound->GetComponent<SplineFollower>() : nullptr;
        if (!_follower) {
            return;
        }
        _animator = _bound->GetComponentInChildren<Animator>();
        _destination = path->ControlPoints().back();
        _bound->GetTransform()->SetPosition(path->ControlPoints().front()->Position());
        _follower->SetSpline(path);
        _follower->speed = path->Length() / static_cast<float>(input.Duration());
        _follower->SetEnabled(true);
        _follower->pathFinished.RemoveAllOf(this);
        _follower->pathFinished.Add(this, [this](const Ref<Spline>&) { StopWalking(); });
    }

    void Continue(NavigationCharacterBehaviour& clip, Playable& input, float) override {
        if (!_follower) {
            return;
        }
        if (clip.tweenRotationWhenPathFinishes && input.Time() > input.Duration() * TurningFrom) {
            Transform& walker = *_bound->GetTransform();
            StopWalking();
            walker.SetPosition(_destination->Position());
            walker.SetRotation(Quaternion::Slerp(walker.Rotation(), _destination->Rotation(), clip.speedRotation));
        } else if (_follower->IsEnabled()) {
            UpdateAnimation(clip.characterAnimation);
        }
    }

    void OnGraphStop(Playable&) override { StopWalking(); }

    void StopWalking() {
        if (_follower && _follower->IsEnabled()) {
            _follower->SetEnabled(false);
            _follower->pathFinished.RemoveAllOf(this);
            UpdateAnimation(ECharacterAnimation::IDLE);
        }
    }

    void UpdateAnimation(ECharacterAnimation animation) const {
        CharacterAnimation::PlayLoopAnim(_animator, ELoopAnimation::Idle);
        CharacterAnimation::UpdateMovementAnimation(_animator, animation);
    }

    Ref<SplineFollower> _follower;
    Ref<Animator> _animator;
    Ref<Transform> _destination;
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

void NavigationCharacterBehaviour::OnGraphStart(Playable& playable) {
    RequireDuration(playable);
}

class LoopAnimationsMixerBehaviour final : public CutsceneMixer<LoopAnimationsBehaviour> {
    void Begin(LoopAnimationsBehaviour& clip, Playable&) override {
        const Ref<Animator> animator = _bound ? _bound->GetComponentInChildren<Animator>() : nullptr;
        CharacterAnimation::ResetAnimations(animator);
        CharacterAnimation::PlayLoopAnim(animator, clip.characterAnimation);
    }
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
    void Begin(TeleportBehaviour& clip, Playable& input) override {
        const Ref<Transform> marker = clip.location.Resolve(*input.Director());
        if (!_bound || !marker) {
            return;
        }
        _bound->GetTransform()->SetPosition(marker->Position());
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
    void Continue(ApplyRootToCharacterBehaviour& clip, Playable& input, float) override {
        const Ref<Transform> root = clip.rootTransform.Resolve(*input.Director());
        if (!_bound || !root) {
            return;
        }
        Transform& character = *_bound->GetTransform();
        character.SetPosition(root->Position());
        character.SetRotation(root->Rotation());
        character.SetLocalScale(root->LocalScale());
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
    void Begin(ReparentNodeBehaviour& clip, Playable&) override {
        VelderEntityUtils::ReparentNodesByName(clip.TargetNode, clip.NewParent, clip.PreserveWorldSpace);
    }
    bool BeginsOneClipAFrame() const override { return true; }
};

class ReparentNodeClip final : public MomentClip<ReparentNodeBehaviour> {};
class ReparentNodeTrack final : public TrackOf<ReparentNodeClip, ReparentNodeMixerBehaviour> {};

VELDER_REGISTER(ReparentNodeBehaviour);
VELDER_REGISTER(ReparentNodeClip);
VELDER_REGISTER(ReparentNodeTrack);

} // namespace ZarnExtension
