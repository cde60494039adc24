#pragma once

#include "engine/core/object.h"

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Velder {
class Camera;
}

namespace HUDCamera {

/// The UI camera of the layer "GUILevel1", which draws everything that lies directly over the map.
Velder::Ref<Velder::Camera> Find(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController);

} // namespace HUDCamera
