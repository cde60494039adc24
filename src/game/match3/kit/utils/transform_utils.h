#pragma once

#include "engine/scene/transform.h"
#include "game/match3/kit/grid/side.h"

namespace Ondrel::GameCore::Utils {

/// With `all`, each child is followed by its own descendants.
std::vector<Velder::Ref<Velder::Transform>> AllChild(const Velder::Ref<Velder::Transform>& transform, bool all = true);
std::vector<Velder::Ref<Velder::Transform>> AndAllChild(const Velder::Ref<Velder::Transform>& transform,
                                                        bool all = true);
/// The names are separated by either kind of slash.
Velder::Ref<Velder::Transform> GetChildByPath(const Velder::Ref<Velder::Transform>& transform, std::string_view path);
void DestroyChilds(const Velder::Ref<Velder::Transform>& transform, bool immediate = false);
/// Puts it at its parent's origin, unturned and unscaled.
void Reset(const Velder::Ref<Velder::Transform>& transform);
void SetLocalDepth(const Velder::Ref<Velder::Transform>& transform, float z);

Velder::Vector3 Scale(Velder::Vector3 v, float x = 1, float y = 1, float z = 1);
/// Counter-clockwise.
Velder::Vector2 Rotate(Velder::Vector2 v, float angle);
/// From the x axis, 0 to 360.
float Angle(Velder::Vector2 v);
bool DistanceIsLessThen(Velder::Vector2 v, float maxDistance);
bool DistanceIsMoreThen(Velder::Vector2 v, float maxDistance);
Velder::Vector2 To2D(Velder::Vector3 v, Asix2 plane = Asix2::XY, bool inverse = false);
Velder::Vector3 To3D(Velder::Vector2 v, float z = 0, Asix2 plane = Asix2::XY, bool inverse = false);

} // namespace Ondrel::GameCore::Utils
