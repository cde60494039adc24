/*
 * Moves the map camera during a cutscene in two ways. A follow clip looks up its target in Begin,
 * and Continue then keeps placing the camera by the target's current position. A transition clip
 * acts in Begin alone: it hands a flight to the camera manager, with a callback for the way back
 * if the camera is not to stay. Both get the camera from CutsceneStage, and neither moves anything
 * without one.
 */
#include "game/meta/cutscenes/tracks/camera_tracks.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"

using namespace Velder;

namespace ZarnExtension {

class CameraFollowMixerBehaviour final : public CutsceneMixer<CameraFollowBehaviour> {
    void Begin(CameraFollowBehaviour& clip, Playable& input) override {
        // A clip that names nobody and has no object of its own is passed over, and another clip's follow goes on.
        clip.namesATarget = !clip.followSceneObject.empty() || clip.followPrefabObject.Resolve(*input.Director());
        // Returning here leaves _camera and _followObject as the earlier clip set them.
        if (!clip.namesATarget) {
            return;
        }
        _camera = CutsceneStage::CurrentCamera();
        // A fov of 0 or less keeps the current size.
        if (_camera && clip.fov > 0) {
            _camera->Camera()->orthographicSize = CutsceneStage::Cameras()->FittedSize(clip.fov);
        }
        // A scene name that the registry does not know leaves this empty, and the camera then
        // stays where it is.
        _followObject = clip.FindTarget(*input.Director());
    }

    void Continue(CameraFollowBehaviour& clip, Playable&, float) override {
        // The fields may still hold another clip's target, so the clip's own flag decides whether
        // it may move the camera.
        if (clip.namesATarget && _camera && _followObject) {
            _camera->GetTransform()->SetPosition(
                CutsceneStage::CameraPositionFor(_followObject->Position() + clip.offset));
        }
    }

    // Shared by the clips of this mixer; a Begin that names a target replaces both fields.
    Ref<BaseCameraController> _camera;
    Ref<Transform> _followObject;
};

class CameraTransitionMixerBehaviour final : public CutsceneMixer<CameraTransitionBehaviour> {
    void Begin(CameraTransitionBehaviour& clip, Playable& input) override {
        const Ref<BaseCameraController> camera = CutsceneStage::CurrentCamera();
        const Ref<Transform> point = clip.goToDummy.Resolve(*input.Director());
        // Without a camera or a destination there is no flight at all, and so none back.
        if (!camera || !point) {
            return;
        }
        const auto duration = static_cast<float>(input.Duration());
        const float wait = clip.waitForTimeAndComesBack;
        // The way out, the wait and the way back fill the clip together: a duration of 5 with a
        // wait of 1 gives (5 - 1) / 2 = 2 for each flight. The wait has to be shorter than the
        // clip for this to stay positive. With keepPosition the single flight takes all 5.
        const float flightTime = clip.keepPosition ? duration : (duration - wait) / 2;
        // The home position is captured by value now, before the flight starts; read inside the
        // callback it would be wherever the camera had got to. It is a camera position already, so
        // unlike the destination it does not go through CameraPositionFor.
        const Callback<> flyBack{this, [home = camera->GetTransform()->Position(), flightTime, wait] {
                                     CutsceneStage::Cameras()->CreateTransitionToWorldObject(home, flightTime, wait,
                                                                                             false, {});
                                 }};
        CutsceneStage::Cameras()->CreateTransitionToWorldObject(
            CutsceneStage::CameraPositionFor(point->Position()), flightTime, 0,
            clip.fov > 0 ? CutsceneStage::Cameras()->FittedSize(clip.fov) : camera->Camera()->orthographicSize, false,
            clip.keepPosition ? nullptr : flyBack);
    }
};

class CameraFollowTrack final : public TrackOf<CameraFollowClip, CameraFollowMixerBehaviour> {};
class CameraTransitionTrack final : public TrackOf<CameraTransitionClip, CameraTransitionMixerBehaviour> {};

void CameraFollowBehaviour::Describe(TypeBuilder<CameraFollowBehaviour>& type) {
    type.Field("followSceneObject", &CameraFollowBehaviour::followSceneObject);
    type.Field("followPrefabObject", &CameraFollowBehaviour::followPrefabObject);
    type.Field("offset", &CameraFollowBehaviour::offset);
    type.Field("fov", &CameraFollowBehaviour::fov);
}
VELDER_REGISTER(CameraFollowBehaviour);
VELDER_REGISTER(CameraFollowClip);
VELDER_REGISTER(CameraFollowTrack);

Ref<Transform> CameraFollowBehaviour::FindTarget(const PlayableDirector& director) const {
    // The scene name takes precedence. The clip's own object is used only if no name is set, and
    // not as a fallback for a name that is not found.
    if (followSceneObject.empty() || followSceneObject == kNone) {
        return followPrefabObject.Resolve(director);
    }
    const Ref<CachedTimelineObjectsController> registry = CutsceneStage::Registry();
    const Ref<TimelineNode> node = registry ? registry->FindNodeByName(followSceneObject) : nullptr;
    return node ? node->GetTransform() : nullptr;
}

void CameraTransitionBehaviour::Describe(TypeBuilder<CameraTransitionBehaviour>& type) {
    type.Field("goToDummy", &CameraTransitionBehaviour::goToDummy);
    type.Field("keepPosition", &CameraTransitionBehaviour::keepPosition);
    type.Field("waitForTimeAndComesBack", &CameraTransitionBehaviour::waitForTimeAndComesBack);
    type.Field("fov", &CameraTransitionBehaviour::fov);
}
VELDER_REGISTER(CameraTransitionBehaviour);
VELDER_REGISTER(CameraTransitionClip);
VELDER_REGISTER(CameraTransitionTrack);

} // namespace ZarnExtension
