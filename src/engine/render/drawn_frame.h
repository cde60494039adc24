#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/geometry.h"
#include "engine/core/maths/matrix.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/draw_list.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Velder {

class Camera;

/// What one frame drew into a target, kept so that the next frame need draw again only where the two differ. A pixel
/// that no triangle which changed, came or went may cover is painted by the same triangles in the same order, with
/// the same looks, in both: it shows the same.
class DrawnFrame {
public:
    /// Starts the record of a frame for a target of this size.
    void Begin(Vector2 targetSize);
    /// What a camera drew, in drawing order: the colour it cleared to, if it did, and its list, whose batches the
    /// device would draw as it would now. The overlay has no camera.
    void Add(const Camera* camera, const std::optional<Color>& clear, const DrawList& list, GraphicsDevice& device);
    /// Rectangles of the target's pixels that hold every pixel where this frame may differ from the earlier one;
    /// none when the two are the same, and the whole target when they have little in common. They last until the
    /// next call.
    const std::vector<Rect>& ChangedSince(const DrawnFrame& earlier);
    /// Whether the camera added first draws just what the first of the earlier frame drew, on a target of its size.
    bool FirstViewIsAsIn(const DrawnFrame& earlier) const;

private:
    struct Triangle {
        std::uint32_t look = 0;
        DrawList::PackedVertex corners[3];
    };
    struct View {
        const Camera* camera = nullptr;
        std::optional<Color> clear;
        Matrix4 worldToClip;
        std::vector<BatchLook> looks;
        std::vector<Triangle> triangles;
    };
    class Tiles;

    static bool AreSame(const View& view, const Triangle& triangle, const View& otherView, const Triangle& other);
    /// Whether the two views draw alike apart from their triangles.
    static bool AreAlike(const View& view, const View& other);
    /// Marks where the triangles that differ between the two views lie; false when one lies partly behind the camera,
    /// which may cover any pixel.
    static bool MarkDifferences(const View& view, const View& earlier, Tiles& tiles);

    Vector2 _size;
    /// Only the first `_viewCount` are this frame's: the others keep their room for later frames.
    std::vector<View> _views;
    std::size_t _viewCount = 0;
    std::vector<Rect> _changed;
};

} // namespace Velder
