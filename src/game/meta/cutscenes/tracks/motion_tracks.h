#pragma once

#include "game/meta/cutscenes/registry/character_animation.h"
#include "game/meta/cutscenes/tracks/cutscene_mixer.h"

namespace Velder {
class Spline;
}

namespace ZarnExtension {

/// Walks the bound character along a spline in the clip's time.
class NavigationCharacterBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NavigationCharacterBehaviour>& type);

    void OnGraphStart(Velder::Playable& playable) override;

    Velder::ExposedReference<Velder::Spline> splinePath;
    /// Whether it turns like the last control point at the end.
    bool tweenRotationWhenPathFinishes = true;
    /// The share of the remaining turn that it makes in a frame.
    float speedRotation = 0.2f;
    ECharacterAnimation characterAnimation = ECharacterAnimation::WALK;

    /// Taken off the clip's duration for the walk; nothing sets it.
    float _offsetDuration = 0;
    /// The walk's time, the clip's less `_offsetDuration`, and its inverse; set when the run starts.
    float duration = 0;
    float inverseDuration = 0;
    /// The end turn has begun.
    bool firstFrameRotation = false;
    /// The walk is over and the character turns.
    bool isFacing = false;
};

class NavigationCharacterClip final
    : public Velder::ClipAsset<NavigationCharacterBehaviour, Velder::ClipCaps::Blending> {};

/// Puts the bound character into a pose.
class LoopAnimationsBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(Velder::TypeBuilder<LoopAnimationsBehaviour>& type);

    void OnGraphStart(Velder::Playable& playable) override;

    ELoopAnimation characterAnimation = ELoopAnimation::Idle;
};

class LoopAnimationsClip final : public Velder::ClipAsset<LoopAnimationsBehaviour, Velder::ClipCaps::Looping> {};

/// Puts the bound object on a marker.
class TeleportBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TeleportBehaviour>& type);

    Velder::ExposedReference<Velder::Transform> location;
    bool affectedRotation = true;
};

class TeleportClip final : public Velder::ClipAsset<TeleportBehaviour, Velder::ClipCaps::Blending> {};

} // namespace ZarnExtension
