/*
 * Keeps a flat copy of the triangles each view draws in a frame, and works out from two such
 * copies which pixel rectangles have to be drawn again. A record is filled by `Begin` and then one
 * `Add` for each view; `ChangedSince` pairs its views with the earlier record's by position.
 * Triangles that differ mark squares of a grid over the target, and the marked squares are then
 * merged into a few rectangles. Wherever the comparison can't bound a difference, the answer falls
 * back to the whole target.
 */
#include "engine/render/drawn_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velder {

/// The target cut into squares, each marked once something that differs may cover a pixel of it.
class DrawnFrame::Tiles {
public:
    // In pixels. A target 100 pixels wide gets 4 columns, since 100 / 32 is rounded up; `Pixels`
    // cuts the last one off at 100.
    static constexpr int kSide = 32;
    /// More rectangles than this are joined: each costs a pass over every list.
    static constexpr std::size_t kMostRectangles = 6;

    /// Unmarked, for a target of this size.
    void Reset(Vector2 size) {
        _size = size;
        _columns = static_cast<int>(std::ceil(size.x / kSide));
        _rows = static_cast<int>(std::ceil(size.y / kSide));
        _marked.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), false);
    }

    /// A triangle's pixels, and a pixel more on each side; false when a corner lies behind the camera.
    bool Mark(const Matrix4& worldToClip, const DrawList::PackedVertex (&corners)[3]) {
        Vector2 low{INFINITY, INFINITY};
        Vector2 high{-INFINITY, -INFINITY};
        for (const DrawList::PackedVertex& corner : corners) {
            const Vector4 clip = worldToClip * Vector4{corner.position[0], corner.position[1], corner.position[2], 1};
            // Dividing by a w of zero or less would give a meaningless position. Written as a
            // negation so that a NaN fails as well.
            if (!(clip.w > 0)) {
                return false;
            }
            const Vector2 pixel{(clip.x / clip.w + 1) * 0.5f * _size.x, (clip.y / clip.w + 1) * 0.5f * _size.y};
            low = Vector2::Min(low, pixel);
            high = Vector2::Max(high, pixel);
        }
        if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y)) {
            return false;
        }
        // The clamp keeps edge positions inside the grid: on a target 64 pixels wide, pixel 64
        // gives square 2, which becomes 1, the last.
        const auto tile = [](float pixel, int count) {
            return std::clamp(static_cast<int>(std::floor(pixel / kSide)), 0, count - 1);
        };
        constexpr float kMargin = 1;
        // Nothing of the triangle reaches the target, which still counts as success. Without this
        // return the clamping in `tile` would mark squares along the border for it.
        if (high.x + kMargin < 0 || high.y + kMargin < 0 || low.x - kMargin > _size.x || low.y - kMargin > _size.y) {
            return true;
        }
        // The whole bounding box is marked, not just the triangle's shape. With x from 32.5 to 40,
        // the margin widens it to 31.5 to 41, so columns 0 and 1 are both marked.
        for (int row = tile(low.y - kMargin, _rows); row <= tile(high.y + kMargin, _rows); ++row) {
            for (int column = tile(low.x - kMargin, _columns); column <= tile(high.x + kMargin, _columns); ++column) {
                _marked[static_cast<std::size_t>(row * _columns + column)] = true;
            }
        }
        return true;
    }

    /// The marked squares as a few rectangles, in pixels, clipped to the target.
    void Rectangles(std::vector<Rect>& spans) {
        spans.clear();
        // Each row's runs of marked squares, joined to the run just below where it spans the same columns.
        std::vector<std::size_t>& openBelow = _openBelow;
        std::vector<std::size_t>& open = _open;
        // Both lists hold indices into `spans` rather than pointers, because `push_back` may move
        // the rectangles.
        openBelow.clear();
        for (int row = 0; row < _rows; ++row) {
            open.clear();
            for (int column = 0; column < _columns;) {
                if (!IsMarked(column, row)) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < _columns && IsMarked(column, row)) {
                    ++column;
                }
                const Rect span = Pixels(first, row, column, row + 1);
                // Comparing floats exactly works here: equal column runs go through the same
                // arithmetic in `Pixels`.
                const auto below = std::ranges::find_if(openBelow, [&](std::size_t index) {
                    return spans[index].x == span.x && spans[index].width == span.width;
                });
                if (below != openBelow.end()) {
                    // The bottom stays and only the top moves up: a run in row 1 met again in row
                    // 2 keeps y 32 and grows to height 64.
                    spans[*below].height = span.YMax() - spans[*below].y;
                    open.push_back(*below);
                } else {
                    open.push_back(spans.size());
                    spans.push_back(span);
                }
            }
            // A row without marked squares leaves this list empty, so no rectangle is stretched
            // across a gap.
            std::swap(openBelow, open);
        }
        while (spans.size() > kMostRectangles) {
            JoinTheClosestTwo(spans);
        }
    }

    Rect Whole() const { return {0, 0, _size.x, _size.y}; }

private:
    bool IsMarked(int column, int row) const { return _marked[static_cast<std::size_t>(row * _columns + column)]; }

    Rect Pixels(int firstColumn, int firstRow, int endColumn, int endRow) const {
        const float left = static_cast<float>(firstColumn * kSide);
        const float bottom = static_cast<float>(firstRow * kSide);
        return Rect::MinMax({left, bottom}, {std::min(static_cast<float>(endColumn * kSide), _size.x),
                                             std::min(static_cast<float>(endRow * kSide), _size.y)});
    }

    static float AreaOf(const Rect& rect) { return rect.width * rect.height; }

    /// Joins the two whose joining adds the fewest pixels that neither holds.
    static void JoinTheClosestTwo(std::vector<Rect>& rects) {
        std::size_t bestFirst = 0;
        std::size_t bestSecond = 1;
        float bestGrowth = INFINITY;
        for (std::size_t first = 0; first < rects.size(); ++first) {
            for (std::size_t second = first + 1; second < rects.size(); ++second) {
                // Two 32-pixel squares with one square between them in a row grow by 3072 - 2048 =
                // 1024, while two touching at a corner grow by 4096 - 2048 = 2048, so the first
                // pair is joined. The growth is negative where rectangles overlap enough, which
                // earlier joins can bring about.
                const float growth =
                    AreaOf(rects[first].Union(rects[second])) - AreaOf(rects[first]) - AreaOf(rects[second]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestFirst = first;
                    bestSecond = second;
                }
            }
        }
        rects[bestFirst] = rects[bestFirst].Union(rects[bestSecond]);
        // `bestSecond` is always the greater index, so erasing it leaves the joined rectangle in
        // its place.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestSecond));
    }

    Vector2 _size;
    int _columns = 0;
    int _rows = 0;
    // Row by row from the bottom, indexed by row * `_columns` + column.
    std::vector<bool> _marked;
    /// Room for `Rectangles`.
    std::vector<std::size_t> _openBelow;
    std::vector<std::size_t> _open;
};

void DrawnFrame::Begin(Vector2 targetSize) {
    _size = targetSize;
    _viewCount = 0;
}

void DrawnFrame::Add(const Camera* camera, const std::optional<Color>& clear, const DrawList& list,
                     GraphicsDevice& device) {
    if (_viewCount == _views.size()) {
        _views.emplace_back();
    }
    // The view may still hold an older frame's data, so every field is set or cleared here.
    // `looks` may stay longer than the batches; triangles refer only to the entries refilled
    // below.
    View& view = _views[_viewCount++];
    view.camera = camera;
    view.clear = clear;
    view.worldToClip = list.WorldToClip();
    view.triangles.clear();
    const std::span<const DrawList::PackedVertex> vertices = list.Vertices();
    const std::span<const std::uint32_t> indices = list.Indices();
    const std::span<const DrawList::Batch> batches = list.Batches();
    // The looks keep their room from frame to frame, as the triangles do.
    if (view.looks.size() < batches.size()) {
        view.looks.resize(batches.size());
    }
    for (std::size_t batch = 0; batch < batches.size(); ++batch) {
        device.LookOf(batches[batch], view.looks[batch]);
        const std::uint32_t end = batches[batch].firstIndex + batches[batch].indexCount;
        // Indices that don't fill a triangle are dropped: a run of 7 gives triangles at 0 and 3,
        // and the last index is left out.
        for (std::uint32_t index = batches[batch].firstIndex; index + 3 <= end; index += 3) {
            Triangle& triangle = view.triangles.emplace_back();
            triangle.look = static_cast<std::uint32_t>(batch);
            for (int corner = 0; corner < 3; ++corner) {
                // Copied by value, so the record doesn't depend on the list's buffers afterwards.
                triangle.corners[corner] = vertices[indices[index + corner]];
            }
        }
    }
}

bool DrawnFrame::AreSame(const View& view, const Triangle& triangle, const View& otherView, const Triangle& other) {
    // Bytes are compared, so 0 and -0 count as different, which costs only some redrawing. Looks
    // are compared by content, because the same look may have another batch number in the other
    // frame.
    return std::memcmp(triangle.corners, other.corners, sizeof triangle.corners) == 0 &&
           view.looks[triangle.look] == otherView.looks[other.look];
}

bool DrawnFrame::AreAlike(const View& view, const View& other) {
    return view.camera == other.camera && view.clear == other.clear &&
           std::memcmp(&view.worldToClip, &other.worldToClip, sizeof view.worldToClip) == 0;
}

bool DrawnFrame::MarkDifferences(const View& view, const View& earlier, Tiles& tiles) {
    const std::vector<Triangle>& now = view.triangles;
    const std::vector<Triangle>& before = earlier.triangles;
    // What both begin and end with is painted alike; of what lies between, triangles in the same place of an equal
    // number each side are compared one to one, and otherwise all of them differ.
    std::size_t first = 0;
    while (first < now.size() && first < before.size() && AreSame(view, now[first], earlier, before[first])) {
        ++first;
    }
    std::size_t last = 0;
    // Subtracting `first` keeps the common end from overlapping the common beginning. With A B
    // before and A B B now, `first` is 2 and `last` must stay 0; counting B again would put
    // `beforeEnd` before `first`.
    while (last < now.size() - first && last < before.size() - first &&
           AreSame(view, now[now.size() - 1 - last], earlier, before[before.size() - 1 - last])) {
        ++last;
    }
    const std::size_t nowEnd = now.size() - last;
    const std::size_t beforeEnd = before.size() - last;
    // With 10 triangles in each frame and changes at 4 and 7, `first` is 4 and `last` is 2; the
    // loop visits 4 to 7 and skips 5 and 6, which still match.
    const bool oneToOne = nowEnd - first == beforeEnd - first;
    for (std::size_t index = first; index < nowEnd; ++index) {
        if (oneToOne && AreSame(view, now[index], earlier, before[index])) {
            continue;
        }
        if (!tiles.Mark(view.worldToClip, now[index].corners)) {
            return false;
        }
        // A changed triangle needs both places marked: where it shows now, and where it showed
        // before and has to be painted over.
        if (oneToOne && !tiles.Mark(earlier.worldToClip, before[index].corners)) {
            return false;
        }
    }
    // With unequal counts the indices no longer pair up, so the earlier frame's remaining
    // triangles are marked in a pass of their own.
    for (std::size_t index = first; !oneToOne && index < beforeEnd; ++index) {
        if (!tiles.Mark(earlier.worldToClip, before[index].corners)) {
            return false;
        }
    }
    return true;
}

bool DrawnFrame::FirstViewIsAsIn(const DrawnFrame& earlier) const {
    if (_viewCount == 0 || earlier._viewCount == 0 || _size != earlier._size) {
        return false;
    }
    const View& view = _views[0];
    const View& other = earlier._views[0];
    // The equal count also keeps the loop below within the other view's triangles.
    if (!AreAlike(view, other) || view.triangles.size() != other.triangles.size()) {
        return false;
    }
    for (std::size_t index = 0; index < view.triangles.size(); ++index) {
        if (!AreSame(view, view.triangles[index], other, other.triangles[index])) {
            return false;
        }
    }
    return true;
}

const std::vector<Rect>& DrawnFrame::ChangedSince(const DrawnFrame& earlier) {
    // Shared by all records so that its buffers are reused; calls must therefore not run at the
    // same time, and each starts with `Reset`.
    static Tiles tiles;
    tiles.Reset(_size);
    const bool comparable = _size == earlier._size && _viewCount == earlier._viewCount;
    for (std::size_t index = 0; comparable && index < _viewCount; ++index) {
        if (!AreAlike(_views[index], earlier._views[index]) ||
            !MarkDifferences(_views[index], earlier._views[index], tiles)) {
            // Squares marked so far are discarded, since one view that can't be bounded may affect
            // any pixel.
            _changed.assign(1, tiles.Whole());
            return _changed;
        }
    }
    if (!comparable) {
        _changed.assign(1, tiles.Whole());
    } else {
        tiles.Rectangles(_changed);
    }
    return _changed;
}

} // namespace Velder
