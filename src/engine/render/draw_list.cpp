#include "engine/render/draw_list.h"

#include "engine/render/camera.h"
#include "engine/render/material/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture/texture.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Velder {
namespace {

std::uint8_t ToByte(float value) {
    return value >= 1 ? 255 : value > 0 ? static_cast<std::uint8_t>(value * 255 + 0.5f) : 0;
}

bool CanShareACall(const DrawList::Batch& a, const DrawList::Batch& b) {
    return a.texture == b.texture && a.clip == b.clip && a.depthTest == b.depthTest &&
           (a.material == b.material || a.material->DrawsLike(*b.material));
}

} // namespace

Pixel DrawList::Premultiplied(const Color& color) {
    const float alpha = std::min(color.a, 1.0f);
    return {ToByte(color.r * alpha), ToByte(color.g * alpha), ToByte(color.b * alpha), ToByte(alpha)};
}

void DrawList::Reset(const Ref<Camera>& camera) {
    _camera = camera;
    if (camera) {
        _cullingMask = camera->cullingMask.bits;
        _worldToClip = camera->WorldToClip();
        _targetSize = camera->PixelSize();
        _viewDirection = camera->GetTransform()->Forward();
    } else {
        constexpr float kOverlayDepth = 100000;
        _cullingMask = 0;
        _targetSize = Screen::Size();
        _worldToClip = Matrix4::Orthographic(0, _targetSize.x, 0, _targetSize.y, -kOverlayDepth, kOverlayDepth);
        _viewDirection = {};
    }
    _vertices.clear();
    _indices.clear();
    _sortedIndices.clear();
    _groups.clear();
    _draws.clear();
    _batches.clear();
}

Rect DrawList::ToPixels(const Rect& local, const Matrix4& localToWorld) const {
    const Matrix4 localToClip = _worldToClip * localToWorld;
    Vector2 low{INFINITY, INFINITY};
    Vector2 high{-INFINITY, -INFINITY};
    for (const float x : {local.x, local.x + local.width}) {
        for (const float y : {local.y, local.y + local.height}) {
            const Vector3 clip = localToClip.ProjectPoint({x, y, 0});
            const Vector2 pixel{(clip.x + 1) * 0.5f * _targetSize.x, (clip.y + 1) * 0.5f * _targetSize.y};
            low = {std::min(low.x, pixel.x), std::min(low.y, pixel.y)};
            high = {std::max(high.x, pixel.x), std::max(high.y, pixel.y)};
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void DrawList::BeginGroup(const DrawOrder& order) {
    const float distance = Vector3::Dot(order.worldPosition, _viewDirection);
    _groups.push_back({order, std::isnan(distance) ? 0 : distance, static_cast<std::uint32_t>(_draws.size()), 0});
}

void DrawList::Add(const Geometry& geometry, const Matrix4& localToWorld, const Paint& paint) {
    const Ref<Material>& material = paint.material ? paint.material : Material::Default();
    const Color tint = paint.tint * material->Tint();
    const bool clippedAway = paint.clip && (paint.clip->width <= 0 || paint.clip->height <= 0);
    if (geometry.IsEmpty() || tint.a <= 0 || clippedAway) {
        return;
    }
    if (_groups.empty()) {
        BeginGroup({});
    }
    Group& group = _groups.back();
    ++group.drawCount;
    _draws.push_back({material, paint.texture ? paint.texture : material->MainTexture(), paint.clip,
                      group.order.depthTest && material->depthTest, static_cast<std::uint32_t>(_indices.size()),
                      static_cast<std::uint32_t>(geometry.indices.size())});

    const auto firstVertex = static_cast<std::uint32_t>(_vertices.size());
    for (const std::uint32_t index : geometry.indices) {
        _indices.push_back(firstVertex + index);
    }
    AddVertices(geometry, localToWorld, tint);
}

void DrawList::Add(std::span<const Surface> surfaces, const Matrix4& localToWorld, Paint paint) {
    for (const Surface& surface : surfaces) {
        paint.material = surface.material;
        paint.texture = surface.texture;
        Add(surface.geometry, localToWorld, paint);
    }
}

void DrawList::AddVertices(const Geometry& geometry, const Matrix4& localToWorld, const Color& tint) {
    for (const Vertex& vertex : geometry.vertices) {
        const Vector3 world = localToWorld.TransformPoint(vertex.position);
        _vertices.push_back({{world.x, world.y, world.z},
                             {vertex.uv.x, vertex.uv.y},
                             {vertex.uv2.x, vertex.uv2.y},
                             Premultiplied(vertex.color * tint)});
    }
}

void DrawList::Finish() {
    const auto drawsBefore = [](const Group& a, const Group& b) {
        const auto key = [](const Group& group) {
            const DrawOrder& order = group.order;
            return std::tuple(std::min(order.sortingLayer, 0), order.renderQueue > Material::kLastOpaqueQueue,
                              order.sortingLayer, order.sortingOrder, order.renderQueue, -group.distance);
        };
        return key(a) < key(b);
    };
    if (!std::ranges::is_sorted(_groups, drawsBefore)) {
        std::ranges::stable_sort(_groups, drawsBefore);
    }
    _sortedIndices.clear();
    _batches.clear();
    for (const Group& group : _groups) {
        for (const Batch& draw : std::span(_draws).subspan(group.firstDraw, group.drawCount)) {
            AppendToBatches(draw);
        }
    }
}

void DrawList::AppendToBatches(const Batch& draw) {
    if (_batches.empty() || !CanShareACall(_batches.back(), draw)) {
        Batch& batch = _batches.emplace_back(draw);
        batch.firstIndex = static_cast<std::uint32_t>(_sortedIndices.size());
        batch.indexCount = 0;
    }
    const auto first = _indices.begin() + draw.firstIndex;
    _sortedIndices.insert(_sortedIndices.end(), first, first + draw.indexCount);
    _batches.back().indexCount += draw.indexCount;
}

} // namespace Velder
