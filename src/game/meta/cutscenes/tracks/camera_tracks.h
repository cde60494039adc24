#pragma once

#include "game/meta/cutscenes/tracks/cutscene_mixer.h"

namespace ZarnExtension {

/// Keeps the camera on an object for as long as the clip lasts.
class CameraFollowBehaviour final : public CutsceneBehaviour {
public:
    static constexpr const char* kNone = "None";

    static void Describe(Velder::TypeBuilder<CameraFollowBehaviour>& type);

    /// Empty when there is nothing to follow.
    Velder::Ref<Velder::Transform> FindTarget(const Velder::PlayableDirector& director) const;

    /// A registered name; without one, `followPrefabObject` is followed.
    std::string followSceneObject;
    Velder::ExposedReference<Velder::Transform> followPrefabObject;
    Velder::Vector3 offset;
    /// The camera's size; 0 leaves it.
    float fov = 0;
    /// Set when the clip begins: it names an actor, whether or not the actor is there, or has an object of its own.
    bool namesATarget = false;
};

class CameraFollowClip final : public Velder::ClipAsset<CameraFollowBehaviour, Velder::ClipCaps::Blending> {};

/// Flies the camera to a point and, unless it is to stay, back again within the clip.
class CameraTransitionBehaviour final : public CutsceneBehaviour {
public:
    static void Describe(Velder::TypeBuilder<CameraTransitionBehaviour>& type);

    Velder::ExposedReference<Velder::Transform> goToDummy;
    bool keepPosition = false;
    float waitForTimeAndComesBack = 0;
    /// The camera's size at the point; 0 or less leaves it.
    float fov = 5;
};

class CameraTransitionClip final : public Velder::ClipAsset<CameraTransitionBehaviour, Velder::ClipCaps::Blending> {};

} // namespace ZarnExtension
