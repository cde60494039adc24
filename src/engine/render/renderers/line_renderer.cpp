/*
 * Turns the stored points into the world-space path that the base class measures and widens into a
 * band. Nothing is cached, so a change to the points or the transform shows at the next draw.
 */
#include "engine/render/renderers/line_renderer.h"

#include "engine/core/reflection/type_builder.h"

namespace Velder {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Field("positions", &LineRenderer::positions);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("loop", &LineRenderer::loop);
}
VELDER_REGISTER(LineRenderer);

std::vector<Vector3> LineRenderer::Path() const {
    std::vector<Vector3> path;
    for (const Vector3& position : positions) {
        path.push_back(useWorldSpace ? position : GetTransform()->TransformPoint(position));
    }
    // Repeating the first point closes the band: three points give a path of four, and so three
    // segments.
    if (loop && !path.empty()) {
        path.push_back(path.front());
    }
    return path;
}

} // namespace Velder
