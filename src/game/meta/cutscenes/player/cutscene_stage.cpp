/*
 * Gives cutscene code one place to reach the map's controllers and the camera. Map asks the
 * PlayerManager on each call, and the other lookups build on it, so nothing is cached and a
 * changed map or camera shows at the next call. Effects such as the fader and the stripes are
 * components of the current camera.
 */
#include "game/meta/cutscenes/player/cutscene_stage.h"

#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "game/meta/map/camera/camera_model.h"
#include "game/meta/map/camera/pan_zoom_rotate_camera_controller.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/screen_transition_image_effect.h"
#include "game/meta/widgets/black_stripes_controller.h"

using namespace Velder;
using Tessaro::Dependency::Services;

namespace CutsceneStage {

namespace {

template <class Effect>
Ref<Effect> EffectOnCamera() {
    const Ref<BaseCameraController> camera = CurrentCamera();
    return camera ? camera->GetComponent<Effect>() : nullptr;
}

} // namespace

Ref<MapManager> Map() {
    return Services::Resolve<PlayerManager>()->MapManager;
}

Ref<TimelineController> Player() {
    return Map()->Timeline;
}

Ref<UITimelineController> Dialogue() {
    return Map()->UITimeline;
}

Ref<CachedTimelineObjectsController> Registry() {
    return Map()->CachedTimelineObjects;
}

Ref<IslandController> Islands() {
    return Map()->IslandController;
}

Ref<CameraManager> Cameras() {
    return Map()->CameraManager;
}

Ref<BaseCameraController> CurrentCamera() {
    // Empty without a camera manager, which in turn makes the fader empty and SetStripesShown do
    // nothing.
    return Cameras() ? Cameras()->CurrentCamera() : nullptr;
}

Ref<ScreenTransitionImageEffect> Fader() {
    return EffectOnCamera<ScreenTransitionImageEffect>();
}

// More than a calculation: it also directs the camera manager's cutscene aim, and the point that
// call returns is the one converted.
Vector3 CameraPositionFor(Vector3 point) {
    const Ref<CameraManager> cameras = Cameras();
    return PanZoomRotationCameraControllerTileMapExtension::GetCameraPositionForPosition(
        CurrentCamera(), cameras ? cameras->AimCutsceneAt(point) : point);
}

// Needs a current camera, which is used without a check.
void SaveCamera() {
    CameraModelUtils::GetCameraModelData(CurrentCamera()->Camera(), Services::Resolve<PlayerModel>()->Camera);
}

void SetStripesShown(bool shown) {
    const Ref<BlackStripesController> stripes = EffectOnCamera<BlackStripesController>();
    if (stripes && shown) {
        // Enabled before showing; hiding leaves the component enabled.
        stripes->SetEnabled(true);
        stripes->ShowBlackStripes();
    } else if (stripes) {
        stripes->HideBlackStripes();
    }
}

} // namespace CutsceneStage
