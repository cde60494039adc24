/*
 * Builds a flat band of quads along the path that a subclass supplies, turned towards the camera
 * being drawn for. Draw drops repeated points, finds what share of the length lies before each one
 * left, and blends width, colour and texture position by that share. The band is built anew for
 * each draw because it depends on the view direction.
 */
#include "engine/render/renderers/ribbon_renderer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"

#include <algorithm>

namespace Velder {
namespace {

/// How much of the whole length lies before each point.
std::vector<float> Progress(const std::vector<Vector3>& path) {
    // There is one entry for each point: distances of 1 and 3 add up to 0, 1, 4 and end as 0,
    // 0.25, 1. The path needs some length to divide by, which is why Draw removes equal neighbours
    // first.
    std::vector<float> progress{0};
    for (std::size_t index = 1; index < path.size(); ++index) {
        progress.push_back(progress.back() + Vector3::Distance(path[index - 1], path[index]));
    }
    const float length = progress.back();
    for (float& part : progress) {
        part /= length;
    }
    return progress;
}

} // namespace

void RibbonRenderer::Describe(TypeBuilder<RibbonRenderer>& type) {
    type.Field("startWidth", &RibbonRenderer::startWidth);
    type.Field("endWidth", &RibbonRenderer::endWidth);
    type.Field("startColor", &RibbonRenderer::startColor);
    type.Field("endColor", &RibbonRenderer::endColor);
    type.Field("sprite", &RibbonRenderer::sprite);
}
VELDER_REGISTER(RibbonRenderer);

Bounds RibbonRenderer::WorldBounds() const {
    const std::vector<Vector3> path = Path();
    // Starting from a point of the path keeps the world's origin out of the box.
    Bounds bounds{path.empty() ? GetTransform()->Position() : path.front(), {}};
    for (const Vector3& point : path) {
        bounds.Encapsulate(Bounds{point, Vector3::One * std::max(startWidth, endWidth)});
    }
    return bounds;
}

void RibbonRenderer::Draw(DrawList& list, Paint paint) {
    std::vector<Vector3> path = Path();
    // Only equal neighbours go, as they would make a segment without direction. The repeated end
    // of a closed line stays.
    path.erase(std::unique(path.begin(), path.end()), path.end());
    if (path.size() < 2) {
        return;
    }
    const Vector3 view = list.IsOverlay() ? Vector3::Forward : list.TargetCamera()->GetTransform()->Forward();
    const Rect uv = sprite ? sprite->Uv() : Rect{0, 0, 1, 1};
    const std::vector<float> progress = Progress(path);

    const auto edge = [&](std::size_t index, float side) {
        // At an inner point the direction runs from the point before to the point after, so
        // adjoining quads share an edge and bends leave no gap. The ends use their single segment.
        const Vector3 along = path[std::min(index + 1, path.size() - 1)] - path[index > 0 ? index - 1 : 0];
        const float part = progress[index];
        // Widths of 0.1 and 0.3 give 0.2 halfway along, so sides 0 and 1 lie 0.1 to either side of
        // the path.
        const Vector3 across = Vector3::Cross(view, along).Normalized() * Maths::Lerp(startWidth, endWidth, part);
        return Vertex{path[index] + across * (side - 0.5f),
                      Color::Lerp(startColor, endColor, part),
                      {uv.x + uv.width * part, uv.y + uv.height * side},
                      {}};
    };
    Geometry band;
    for (std::size_t index = 1; index < path.size(); ++index) {
        band.AddQuad(edge(index - 1, 0), edge(index - 1, 1), edge(index, 1), edge(index, 0));
    }
    if (sprite) {
        paint.texture = sprite->GetTexture();
    }
    if (clipArea) {
        const Rect area = list.ToPixels(*clipArea, Matrix4{});
        // A clip that the caller has set still holds, so the two are intersected.
        paint.clip = paint.clip ? paint.clip->Intersection(area) : area;
    }
    list.Add(band, {}, paint);
}

} // namespace Velder
