#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

namespace Velder {
class Camera;
class Transform;
} // namespace Velder

/// The board, the HUD and the popups are drawn by cameras that stand apart, so a world point of one of them shows
/// somewhere else through another. Whatever flies from one to the other takes its points across the screen.
namespace ScreenSpace {

/// The camera of the canvas that the object lies on, or else the last enabled camera that draws its layer.
Velder::Ref<Velder::Camera> CameraOf(const Velder::Ref<Velder::Transform>& transform);

/// The world point, at the world depth `depth`, that `to` shows where `from` shows `point`. A point drawn by the
/// same camera on both sides, or by a camera that is missing, stays as it is.
Velder::Vector3 Carry(Velder::Vector3 point, const Velder::Ref<Velder::Camera>& from,
                      const Velder::Ref<Velder::Camera>& to, float depth);

} // namespace ScreenSpace
