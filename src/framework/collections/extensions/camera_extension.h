#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

namespace Velder {
class Camera;
class Canvas;
} // namespace Velder

/// Projects screen points onto the ground plane y = 0. A ray that misses it gives the zero vector, and the largest
/// float as its distance.
namespace Tessaro::Base::CameraExtension {

Velder::Vector3 WorldPosFromScreenPos(const Velder::Ref<Velder::Camera>& camera, Velder::Vector2 screenPos);
/// The point runs from -1 to 1 across a perspective view.
Velder::Vector3 WorldPosFromScreenNormalized(const Velder::Ref<Velder::Camera>& camera, Velder::Vector2 screenPos);
float WorldPosDistanceFromScreenPos(const Velder::Ref<Velder::Camera>& camera, Velder::Vector2 screenPos,
                                    Velder::Vector3& worldPos);
/// Through the middle of the screen.
float WorldPosDistance(const Velder::Ref<Velder::Camera>& camera, Velder::Vector3& worldPos);

} // namespace Tessaro::Base::CameraExtension

namespace Tessaro::Base::CanvasExtensions {

/// The camera that draws the canvas: its own for a screen canvas, the main one for a world canvas. None draws an
/// overlay, nor a screen canvas that lacks its camera, which the engine draws as an overlay.
Velder::Ref<Velder::Camera> GetCamera(const Velder::Ref<Velder::Canvas>& canvas);

} // namespace Tessaro::Base::CanvasExtensions
