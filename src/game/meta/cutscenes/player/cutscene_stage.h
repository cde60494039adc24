#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

class BaseCameraController;
class BlackStripesController;
class CachedTimelineObjectsController;
class CameraManager;
class IslandController;
class MapManager;
class ScreenTransitionImageEffect;
class TimelineController;
class UITimelineController;

/// The parts of the narrative map that a cutscene works with. Outside that map each is empty.
namespace CutsceneStage {

Velder::Ref<MapManager> Map();
Velder::Ref<TimelineController> Player();
Velder::Ref<UITimelineController> Dialogue();
Velder::Ref<CachedTimelineObjectsController> Registry();
Velder::Ref<IslandController> Islands();
Velder::Ref<CameraManager> Cameras();
Velder::Ref<BaseCameraController> CurrentCamera();
Velder::Ref<ScreenTransitionImageEffect> Fader();

/// Where the current camera must stand to look at the point, at which the camera manager then aims the cutscene's
/// view.
Velder::Vector3 CameraPositionFor(Velder::Vector3 point);
/// Stores the camera's placement in the player's state.
void SaveCamera();
void SetStripesShown(bool shown);

} // namespace CutsceneStage
