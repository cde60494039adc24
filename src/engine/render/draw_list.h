#pragma once

#include "engine/core/maths/matrix.h"
#include "engine/core/object.h"
#include "engine/picture/picture.h"
#include "engine/render/geometry/surface.h"

#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace Velder {

class Camera;
class Material;
class Texture;

/// Where a group of draws stands among the others of its camera. The sorting layers below the default one come first,
/// then opaque groups (render queue up to 2500); beyond that groups go by sorting layer, sorting order, render queue,
/// far to near, and the order they were begun in.
struct DrawOrder {
    int sortingLayer = 0;
    int sortingOrder = 0;
    int renderQueue = 3000;
    Vector3 worldPosition;
    /// False keeps the group from being hidden by opaque meshes in front of it.
    bool depthTest = true;
};

/// What geometry is painted with.
struct Paint {
    /// None for the default material.
    Ref<Material> material;
    /// None for the material's main texture, or plain white when it has none.
    Ref<Texture> texture;
    Color tint{1, 1, 1, 1};
    /// In pixels of the target; see `DrawList::ToPixels`.
    std::optional<Rect> clip;
    /// Drawn without colour: the vertices' colours become their brightness, and what the default material would draw
    /// goes through the grey one.
    bool grey = false;
};

/// Everything that one camera, or the overlay, shows in one frame. Groups are sorted; inside a group draws keep the
/// order they were added in. On the overlay, world space is screen pixels with the origin at the bottom left.
class DrawList {
public:
    /// The finest mip level that a draw showing a picture at `squaredTexelsAPixel` (texels a pixel, squared) is drawn
    /// from.
    static int FinestLevelFor(float squaredTexelsAPixel);

    /// A vertex as the graphics device takes it: in world space, its colour premultiplied.
    struct PackedVertex {
        float position[3];
        float uv[2];
        float uv2[2];
        Pixel color;
    };

    /// A run of indices that one call can draw.
    struct Batch {
        Ref<Material> material;
        Ref<Texture> texture;
        std::optional<Rect> clip;
        bool depthTest = true;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        /// Whether some triangle may show the main texture smaller than it is, so that a smaller mip level can be
        /// chosen. Sampling without mip levels is much cheaper where drawing is done in software, and looks the same
        /// where none would be chosen.
        bool shrinksTexture = true;
        /// The most detailed mip level of the main texture that some triangle may be drawn from.
        int finestLevel = 0;
        /// Whether every vertex colour is opaque.
        bool opaqueColors = true;
        /// Whether the three corners of each triangle have one colour.
        bool evenColors = true;
    };

    static Pixel Premultiplied(const Color& color);

    /// Empties the list for a camera, or for the overlay when there is none.
    void Reset(const Ref<Camera>& camera);

    const Ref<Camera>& TargetCamera() const { return _camera; }
    bool IsOverlay() const { return !_camera; }
    /// Whether the camera's culling mask holds the entity layer. The overlay sees no layer.
    bool Sees(int layer) const { return ((_cullingMask >> layer) & 1) != 0; }
    /// The upright rectangle of the target that a local rectangle covers.
    Rect ToPixels(const Rect& local, const Matrix4& localToWorld) const;

    void BeginGroup(const DrawOrder& order);
    /// Copies the geometry into the current group.
    void Add(const Geometry& geometry, const Matrix4& localToWorld, const Paint& paint);
    /// The same as adding the geometry that `Geometry::AddQuad` makes of these, without building it.
    void AddQuad(const Rect& area, const Rect& uv, const Color& color, const Matrix4& localToWorld, const Paint& paint);
    /// Each surface brings its own material and texture.
    void Add(std::span<const Surface> surfaces, const Matrix4& localToWorld, Paint paint);

    /// Sorts the groups and joins draws that share material, texture and clip: neighbours, and a draw with an earlier
    /// one where nothing drawn between them covers any of its pixels, so that every pixel is painted in the same order.
    void Finish();
    const Matrix4& WorldToClip() const { return _worldToClip; }
    std::span<const PackedVertex> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _reordered ? _sortedIndices : _indices; }
    std::span<const Batch> Batches() const { return _batches; }
    /// Whether the batch may colour a pixel of the rectangle of the target's pixels.
    bool MayCover(std::size_t batch, const Rect& pixels) const;

private:
    struct Group {
        DrawOrder order;
        float distance = 0;
        std::uint32_t firstDraw = 0;
        std::uint32_t drawCount = 0;
    };

    /// Starts a draw in the current group, and gives the tint its vertices take; none when nothing would show.
    Batch* BeginDraw(const Paint& paint, std::size_t indexCount, Color& tint);
    /// Notes what the draw's vertices, from the first, tell about it.
    void EndDraw(Batch& draw, std::uint32_t firstVertex);
    /// Notes how the triangles show the draw's main texture: whether a smaller mip level may be chosen, and the
    /// finest that may be.
    void NoteTextureScale(Batch& draw, std::span<const std::uint32_t> indices) const;
    bool HasEvenColors(std::span<const std::uint32_t> indices) const;
    void AppendToBatches(const Batch& draw);
    /// The pixels of the target that the draw's triangles may cover, a pixel more on each side; everything when a
    /// corner lies behind the camera.
    struct Area {
        float left = INFINITY;
        float bottom = INFINITY;
        float right = -INFINITY;
        float top = -INFINITY;

        bool Overlaps(const Area& other) const;
        void Add(const Area& other);
    };
    Area AreaOf(const Batch& draw) const;
    /// Lays each batch's indices out in one run, in the order of its draws, once draws have joined earlier batches.
    void GatherIndicesByBatch();

    Ref<Camera> _camera;
    int _cullingMask = 0;
    Matrix4 _worldToClip;
    Vector2 _targetSize;
    Vector3 _viewDirection;
    std::vector<PackedVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    /// The indices in the order of the sorted groups, when that differs from the order they were added in.
    std::vector<std::uint32_t> _sortedIndices;
    bool _reordered = false;
    std::vector<Group> _groups;
    std::vector<Batch> _draws;
    std::vector<Batch> _batches;
    /// Where each batch draws.
    std::vector<Area> _batchAreas;
    /// Each draw's indices in the order they were added to the batches, and the batch that took them.
    struct Placed {
        std::uint32_t batch;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };
    std::vector<Placed> _placed;
    /// Where the next of each batch's indices goes while they are gathered.
    std::vector<std::uint32_t> _batchEnds;
    /// Whether a draw joined a batch before the last one.
    bool _joinedEarlier = false;
};

/// Something that shows on screen. Hand it to `Graphics::Add` while it does.
class IDrawable {
public:
    virtual ~IDrawable() = default;

    /// Called for each camera that draws, and then for the overlay. Begins a group and adds geometry to the lists
    /// it belongs in. Runs without a window never call it, so nothing but the picture may depend on it.
    virtual void Submit(DrawList& list) = 0;
    /// False for what only cameras show: the overlay then never asks it.
    virtual bool ShowsOnOverlay() const { return true; }
};

} // namespace Velder
