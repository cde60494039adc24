#pragma once

#include "engine/core/object.h"
#include "engine/render/geometry/geometry.h"

namespace Velder {

class Material;
class Texture;

/// Geometry together with what it is painted with, for things that need several textures, such as rich text.
struct Surface {
    Geometry geometry;
    /// None for the default material.
    Ref<Material> material;
    Ref<Texture> texture;
};

} // namespace Velder
