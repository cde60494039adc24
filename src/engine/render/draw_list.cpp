#include "engine/render/draw_list.h"

#include "engine/picture/atlas_index.h"
#include "engine/render/camera.h"
#include "engine/render/material/material.h"
#include "engine/render/material/shader.h"
#include "engine/render/screen.h"
#include "engine/render/texture/texture.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace Velder {
namespace {

std::uint8_t ToByte(float value) {
    return value >= 1 ? 255 : value > 0 ? static_cast<std::uint8_t>(value * 255 + 0.5f) : 0;
}

/// Fills a vertex field by field where it lies: building it elsewhere and copying it stalls on every vertex.
void Pack(DrawList::PackedVertex& packed, const Vector3& position, const Vector2& uv, const Vector2& uv2,
          const Pixel& color) {
    packed.position[0] = position.x;
    packed.position[1] = position.y;
    packed.position[2] = position.z;
    packed.uv[0] = uv.x;
    packed.uv[1] = uv.y;
    packed.uv2[0] = uv2.x;
    packed.uv2[1] = uv2.y;
    packed.color = color;
}

const Ref<Material>& GreyMaterial() {
    static const Ref<Material> material = Make<Material>("Sprites/Grey");
    return material;
}

Color Painted(const Color& color, const Color& tint, bool grey) {
    return grey ? (color * tint).Greyscale() : color * tint;
}

bool CanShareACall(const DrawList::Batch& a, const DrawList::Batch& b) {
    return a.texture == b.texture && a.clip == b.clip && a.depthTest == b.depthTest &&
           (a.material == b.material || a.material->DrawsLike(*b.material));
}

/// Whether the draw may join an earlier batch, past the ones between them, and leave every pixel as it would be: the
/// batch then draws as it would have without it, with the same blending, sampling and colours, and the draw writes no
/// depth that those between would have tested against.
bool CanJoinEarlier(const DrawList::Batch& batch, const DrawList::Batch& draw) {
    return CanShareACall(batch, draw) && draw.material->GetShader().blend != BlendMode::Opaque &&
           batch.shrinksTexture == draw.shrinksTexture && batch.opaqueColors == draw.opaqueColors &&
           batch.evenColors == draw.evenColors;
}

/// How many batches back a draw looks for one to join.
constexpr std::size_t kBatchesLookedBack = 32;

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
    _reordered = false;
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
            low = Vector2::Min(low, pixel);
            high = Vector2::Max(high, pixel);
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void DrawList::BeginGroup(const DrawOrder& order) {
    const float distance = Vector3::Dot(order.worldPosition, _viewDirection);
    _groups.push_back({order, std::isnan(distance) ? 0 : distance, static_cast<std::uint32_t>(_draws.size()), 0});
}

DrawList::Batch* DrawList::BeginDraw(const Paint& paint, std::size_t indexCount, Color& tint) {
    const Ref<Material>& chosen = paint.material ? paint.material : Material::Default();
    const Ref<Material>& material = paint.grey && chosen == Material::Default() ? GreyMaterial() : chosen;
    tint = paint.tint * material->Tint();
    const bool clippedAway = paint.clip && (paint.clip->width <= 0 || paint.clip->height <= 0);
    if (indexCount == 0 || tint.a <= 0 || clippedAway) {
        return nullptr;
    }
    if (_groups.empty()) {
        BeginGroup({});
    }
    Group& group = _groups.back();
    ++group.drawCount;
    _draws.push_back({material, paint.texture ? paint.texture : material->MainTexture(), paint.clip,
                      group.order.depthTest && material->depthTest, static_cast<std::uint32_t>(_indices.size()),
                      static_cast<std::uint32_t>(indexCount)});
    return &_draws.back();
}

void DrawList::EndDraw(Batch& draw, std::uint32_t firstVertex) {
    const std::span indices = std::span(_indices).subspan(draw.firstIndex, draw.indexCount);
    NoteTextureScale(draw, indices);
    draw.opaqueColors = std::ranges::all_of(std::span(_vertices).subspan(firstVertex),
                                            [](const PackedVertex& vertex) { return vertex.color.a == 255; });
    draw.evenColors = HasEvenColors(indices);
}

bool DrawList::HasEvenColors(std::span<const std::uint32_t> indices) const {
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
        const Pixel& color = _vertices[indices[first]].color;
        if (_vertices[indices[first + 1]].color != color || _vertices[indices[first + 2]].color != color) {
            return false;
        }
    }
    return true;
}

void DrawList::Add(const Geometry& geometry, const Matrix4& localToWorld, const Paint& paint) {
    Color tint;
    Batch* draw = BeginDraw(paint, geometry.indices.size(), tint);
    if (!draw) {
        return;
    }
    const auto firstVertex = static_cast<std::uint32_t>(_vertices.size());
    for (const std::uint32_t index : geometry.indices) {
        _indices.push_back(firstVertex + index);
    }
    _vertices.resize(firstVertex + geometry.vertices.size());
    PackedVertex* packed = &_vertices[firstVertex];
    for (const Vertex& vertex : geometry.vertices) {
        Pack(*packed++, localToWorld.TransformPoint(vertex.position), vertex.uv, vertex.uv2,
             Premultiplied(Painted(vertex.color, tint, paint.grey)));
    }
    EndDraw(*draw, firstVertex);
}

void DrawList::AddQuad(const Rect& area, const Rect& uv, const Color& color, const Matrix4& localToWorld,
                       const Paint& paint) {
    Color tint;
    Batch* draw = BeginDraw(paint, 6, tint);
    if (!draw) {
        return;
    }
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    const std::uint32_t corners[] = {first, first + 1, first + 2, first + 2, first + 3, first};
    _indices.insert(_indices.end(), std::begin(corners), std::end(corners));
    const Pixel tinted = Premultiplied(Painted(color, tint, paint.grey));
    _vertices.resize(first + 4);
    PackedVertex* packed = &_vertices[first];
    // The corners in the order of `Geometry::AddQuad`.
    for (const auto& [across, up] : {std::pair(0.0f, 0.0f), {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}) {
        Pack(*packed++, localToWorld.TransformPoint({area.x + area.width * across, area.y + area.height * up, 0}),
             {uv.x + uv.width * across, uv.y + uv.height * up}, {}, tinted);
    }
    // Both triangles of the quad map texels to pixels alike, and have its one colour.
    NoteTextureScale(*draw, std::span(corners).first(3));
    draw->opaqueColors = tinted.a == 255;
    draw->evenColors = true;
}

void DrawList::Add(std::span<const Surface> surfaces, const Matrix4& localToWorld, Paint paint) {
    for (const Surface& surface : surfaces) {
        paint.material = surface.material;
        paint.texture = surface.texture;
        Add(surface.geometry, localToWorld, paint);
    }
}

void DrawList::NoteTextureScale(Batch& draw, std::span<const std::uint32_t> indices) const {
    const Texture* texture = draw.texture.Get();
    const Vector4* clip = _worldToClip.columns;
    draw.shrinksTexture = true;
    draw.finestLevel = 0;
    // Under perspective the texels in a pixel vary across a triangle, and a shader of its own may sample anywhere.
    if (!texture || !draw.material->GetShader().samplesMainAtUv || clip[0].w != 0 || clip[1].w != 0 || clip[2].w != 0) {
        return;
    }
    const Vector2 pixelsAUnit = _targetSize * 0.5f / clip[3].w;
    const Vector2 texels{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    const auto onTarget = [&](const float* from, const float* to) {
        const Vector3 step{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        return Vector2{(clip[0].x * step.x + clip[1].x * step.y + clip[2].x * step.z) * pixelsAUnit.x,
                       (clip[0].y * step.x + clip[1].y * step.y + clip[2].y * step.z) * pixelsAUnit.y};
    };
    const auto inTexels = [&](const float* from, const float* to) {
        return Vector2{(to[0] - from[0]) * texels.x, (to[1] - from[1]) * texels.y};
    };
    float most = 0;
    float fewest = INFINITY;
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
        const PackedVertex& a = _vertices[indices[first]];
        const PackedVertex& b = _vertices[indices[first + 1]];
        const PackedVertex& c = _vertices[indices[first + 2]];
        const Vector2 ab = onTarget(a.position, b.position);
        const Vector2 ac = onTarget(a.position, c.position);
        const float area = ab.x * ac.y - ab.y * ac.x;
        if (area == 0) {
            continue;
        }
        // How the texel position changes along x and along y of the target, times the area.
        const Vector2 uvAb = inTexels(a.uv, b.uv);
        const Vector2 uvAc = inTexels(a.uv, c.uv);
        const Vector2 alongX = uvAb * ac.y - uvAc * ab.y;
        const Vector2 alongY = uvAc * ab.x - uvAb * ac.x;
        const float squaredArea = area * area;
        most = std::max(most, std::max(alongX.SqrMagnitude(), alongY.SqrMagnitude()) / squaredArea);
        // A driver may reckon the texels a pixel from the largest single step instead of the length of the steps,
        // which is smaller for a turned triangle.
        const float largestStep =
            std::max({std::abs(alongX.x), std::abs(alongX.y), std::abs(alongY.x), std::abs(alongY.y)});
        fewest = std::min(fewest, largestStep * largestStep / squaredArea);
    }
    // With the engine's bias of -0.45, mip level 0 is chosen up to 1.93 texels a pixel; a margin covers how roughly
    // a driver may reckon it.
    constexpr float kMostTexelsAPixelAtLevel0 = 1.5f;
    draw.shrinksTexture = most > kMostTexelsAPixelAtLevel0 * kMostTexelsAPixelAtLevel0;
    draw.finestLevel = std::isfinite(fewest) ? FinestLevelFor(fewest) : AtlasIndex::kSmallestMipLevel;
}

int DrawList::FinestLevelFor(float squaredTexelsAPixel) {
    // Level N is chosen from where level N - 1 ends up to twice as many texels a pixel; the margin covers how roughly
    // a driver may reckon it.
    constexpr float kLevelMargin = 1.15f;
    const float level = std::floor(0.5f * std::log2(squaredTexelsAPixel / (kLevelMargin * kLevelMargin)) + 0.05f);
    return static_cast<int>(std::clamp(level, 0.0f, static_cast<float>(AtlasIndex::kSmallestMipLevel)));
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
    // Draws lie in the index list in the order they were added, so groups that need no sorting keep it as it is.
    _reordered = !std::ranges::is_sorted(_groups, drawsBefore);
    if (_reordered) {
        std::ranges::stable_sort(_groups, drawsBefore);
    }
    _sortedIndices.clear();
    _batches.clear();
    _batchAreas.clear();
    _placed.clear();
    _joinedEarlier = false;
    for (const Group& group : _groups) {
        for (const Batch& draw : std::span(_draws).subspan(group.firstDraw, group.drawCount)) {
            AppendToBatches(draw);
        }
    }
    if (_reordered || _joinedEarlier) {
        GatherIndicesByBatch();
    }
}

void DrawList::AppendToBatches(const Batch& draw) {
    const Area area = AreaOf(draw);
    std::size_t into = _batches.size();
    if (!_batches.empty() && CanShareACall(_batches.back(), draw)) {
        into = _batches.size() - 1;
    } else {
        // Back past the batches that cover none of its pixels, to the first that it can join.
        for (std::size_t past = _batches.size(); past > 1 && _batches.size() - past < kBatchesLookedBack; --past) {
            if (_batchAreas[past - 1].Overlaps(area)) {
                break;
            }
            if (CanJoinEarlier(_batches[past - 2], draw)) {
                into = past - 2;
                _joinedEarlier = true;
                break;
            }
        }
    }
    if (into == _batches.size()) {
        Batch& batch = _batches.emplace_back(draw);
        batch.indexCount = 0;
        _batchAreas.emplace_back();
    }
    _placed.push_back({static_cast<std::uint32_t>(into), draw.firstIndex, draw.indexCount});
    _batchAreas[into].Add(area);
    Batch& batch = _batches[into];
    batch.indexCount += draw.indexCount;
    batch.shrinksTexture |= draw.shrinksTexture;
    batch.finestLevel = std::min(batch.finestLevel, draw.finestLevel);
    batch.opaqueColors &= draw.opaqueColors;
    batch.evenColors &= draw.evenColors;
}

void DrawList::GatherIndicesByBatch() {
    // Each batch's run starts where the runs of those before it end; within it its draws keep the order they were
    // added in. The rooms are kept from frame to frame, so that a steady frame allocates nothing.
    _batchEnds.assign(_batches.size(), 0);
    for (const Placed& placed : _placed) {
        _batchEnds[placed.batch] += placed.indexCount;
    }
    std::uint32_t total = 0;
    for (std::size_t batch = 0; batch < _batches.size(); ++batch) {
        _batches[batch].firstIndex = total;
        total += std::exchange(_batchEnds[batch], total);
    }
    _sortedIndices.resize(total);
    for (const Placed& placed : _placed) {
        const auto first = _indices.begin() + placed.firstIndex;
        std::copy(first, first + placed.indexCount, _sortedIndices.begin() + _batchEnds[placed.batch]);
        _batchEnds[placed.batch] += placed.indexCount;
    }
    _reordered = true;
}

DrawList::Area DrawList::AreaOf(const Batch& draw) const {
    // A draw's vertices lie together, each used by several of its triangles.
    const auto [lowest, highest] = std::ranges::minmax(std::span(_indices).subspan(draw.firstIndex, draw.indexCount));
    Area area;
    for (std::uint32_t index = lowest; index <= highest; ++index) {
        const float* position = _vertices[index].position;
        const Vector4 clip = _worldToClip * Vector4{position[0], position[1], position[2], 1};
        if (!(clip.w > 0)) {
            return {-INFINITY, -INFINITY, INFINITY, INFINITY};
        }
        const float x = (clip.x / clip.w + 1) * 0.5f * _targetSize.x;
        const float y = (clip.y / clip.w + 1) * 0.5f * _targetSize.y;
        area.left = std::min(area.left, x);
        area.right = std::max(area.right, x);
        area.bottom = std::min(area.bottom, y);
        area.top = std::max(area.top, y);
    }
    constexpr float kMargin = 1;
    return {area.left - kMargin, area.bottom - kMargin, area.right + kMargin, area.top + kMargin};
}

bool DrawList::MayCover(std::size_t batch, const Rect& pixels) const {
    return _batchAreas[batch].Overlaps({pixels.x, pixels.y, pixels.XMax(), pixels.YMax()});
}

bool DrawList::Area::Overlaps(const Area& other) const {
    return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
}

void DrawList::Area::Add(const Area& other) {
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

} // namespace Velder
