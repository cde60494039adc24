/*
 * Recolours a graphic's vertices by their place between the lowest and highest x or y of its mesh.
 * ModifyMesh finds that extent in one pass and blends in a second, so the gradient spans the mesh
 * whatever its size. The colours the vertices had, alpha included, are replaced.
 */
#include "game/match3/view/decor/ui_gradient.h"

#include "engine/core/reflection/type_builder.h"

#include <algorithm>
#include <cmath>

using namespace Velder;

VELDER_REGISTER(UIGradient);

void UIGradient::Describe(TypeBuilder<UIGradient>& type) {
    type.Field("GradientType", &UIGradient::GradientType);
    type.Field("Offset", &UIGradient::Offset);
    type.Field("StartColor", &UIGradient::StartColor);
    type.Field("EndColor", &UIGradient::EndColor);
}

namespace {

/// Colours travel as bytes through the UI's mesh, so the blend is of bytes too.
Color ByteBlend(Color from, Color to, float t) {
    const auto channel = [t](float a, float b) {
        const float byteA = std::round(std::clamp(a, 0.f, 1.f) * 255);
        const float byteB = std::round(std::clamp(b, 0.f, 1.f) * 255);
        // The ends are rounded but the blend is cut: from 0 to 1 at 0.5 gives 127.5, which becomes
        // 127.
        return std::trunc(byteA + (byteB - byteA) * t) / 255;
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

} // namespace

void UIGradient::ModifyMesh(Geometry& mesh) {
    if (!IsActiveAndEnabled() || mesh.vertices.empty()) {
        return;
    }
    const auto coordinate = [this](const Vertex& vertex) {
        return GradientType == Type::Horizontal ? vertex.position.x : vertex.position.y;
    };
    float lowest = coordinate(mesh.vertices.front());
    float highest = lowest;
    for (const Vertex& vertex : mesh.vertices) {
        lowest = std::min(lowest, coordinate(vertex));
        highest = std::max(highest, coordinate(vertex));
    }
    const float range = highest - lowest;
    // With y from 0 to 200, a vertex at 50 has a factor of 0.25, and an `Offset` of 0.1 lowers it
    // to 0.15.
    for (Vertex& vertex : mesh.vertices) {
        // Vertices that all share the coordinate leave nothing to blend over: they take the first colour.
        const float t = range > 0 ? std::clamp((coordinate(vertex) - lowest) / range - Offset, 0.f, 1.f) : 0.f;
        // The factor grows upwards, so the vertical case swaps the colours to put `StartColor` at
        // the top.
        vertex.color =
            GradientType == Type::Horizontal ? ByteBlend(StartColor, EndColor, t) : ByteBlend(EndColor, StartColor, t);
    }
}
