#pragma once

#include "engine/render/geometry/geometry.h"

/// Cuts flat meshes, with their texture coordinates and colours following.
namespace Velder::MeshCutting {

Geometry KeepInside(const Geometry& mesh, const Rect& area);
/// The wedge that opens from straight above `center` through a share of the full turn.
Geometry KeepWedge(const Geometry& mesh, Vector2 center, float share, bool clockwise);

} // namespace Velder::MeshCutting
