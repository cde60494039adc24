/*
 * Declares a ribbon whose path is a list of points set from outside.
 */
#pragma once

#include "engine/render/renderers/ribbon_renderer.h"

namespace Velder {

/// A band through given points.
class LineRenderer final : public RibbonRenderer {
public:
    static void Describe(TypeBuilder<LineRenderer>& type);

    std::vector<Vector3> positions;
    // When false, the points are local to the entity and follow its transform.
    bool useWorldSpace = false;
    bool loop = false;

private:
    std::vector<Vector3> Path() const override;
};

} // namespace Velder
