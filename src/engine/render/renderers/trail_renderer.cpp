/*
 * Records where the entity has been and offers the marks, newest first, as a ribbon's path. While
 * emitting, the entity's present position heads that path, so the band reaches it between marks.
 */
#include "engine/render/renderers/trail_renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"

namespace Velder {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
    type.Field("time", &TrailRenderer::time);
    type.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    type.Field("emitting", &TrailRenderer::emitting);
    type.Method("Clear", &TrailRenderer::Clear);
}
VELDER_REGISTER(TrailRenderer);

void TrailRenderer::LateUpdate() {
    // Marks expire even when nothing is emitted, so a stopped trail shrinks away. With a `time` of
    // 0.5, a mark set at 2.0 goes once the clock passes 2.5.
    std::erase_if(_marks, [&](const Mark& mark) { return Time::Now() - mark.time > time; });
    const Vector3 position = GetTransform()->Position();
    if (emitting && (_marks.empty() || Vector3::Distance(_marks.back().position, position) > minVertexDistance)) {
        _marks.push_back({position, Time::Now()});
    }
}

void TrailRenderer::OnDisable() {
    RibbonRenderer::OnDisable();
    // Old marks would otherwise join this place to wherever the trail is next enabled.
    Clear();
}

std::vector<Vector3> TrailRenderer::Path() const {
    std::vector<Vector3> path;
    if (emitting) {
        path.push_back(GetTransform()->Position());
    }
    for (auto mark = _marks.rbegin(); mark != _marks.rend(); ++mark) {
        path.push_back(mark->position);
    }
    return path;
}

} // namespace Velder
