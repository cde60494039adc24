/*
 * Keeps a list of coloured world-space lines and turns them into screen-space quads on the main
 * camera's overlay. Everything hangs on one `LineDrawer`, which exists only while drawing is
 * enabled: it holds the lines, submits them and raises the gizmo hooks. Boxes and spheres are
 * broken up into calls to `DrawLine`, the one place where lines are added. Each line carries an
 * end time, checked at the start of a frame.
 */
#include "engine/render/debug_lines.h"

#include "engine/core/maths/maths.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/graphics.h"
#include "engine/scene/frame_loop.h"

#include <cmath>
#include <limits>

namespace Velder::DebugLines {
namespace {

class LineDrawer final : public Object, public IDrawable {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
        float endTime = 0;
    };

    LineDrawer() {
        Graphics::Add(*this);
        FrameLoop::On(FramePhase::Begin).Add(this, &LineDrawer::DropExpired);
        FrameLoop::On(FramePhase::Layout).Add(this, &FrameLoop::RaiseDrawGizmos);
    }

    ~LineDrawer() override { Graphics::Remove(*this); }

    std::vector<Line> lines;

private:
    void DropExpired() {
        // A line of duration 0 ends at the very time it was drawn, so `<=` drops it at the next
        // Begin even if scaled time has stood still.
        std::erase_if(lines, [](const Line& line) { return line.endTime <= Time::Now(); });
    }

    void Submit(DrawList& list) override {
        const Ref<Camera> camera = list.IsOverlay() ? Camera::Main() : nullptr;
        if (!camera) {
            return;
        }
        Geometry strokes;
        for (const Line& line : lines) {
            const Vector3 from = camera->WorldToScreenPoint(line.from);
            const Vector3 to = camera->WorldToScreenPoint(line.to);
            // Under a perspective camera a line with either end at or behind the camera is skipped
            // whole, not cut, since such a point has no usable screen position.
            if (camera->orthographic || (from.z > 0 && to.z > 0)) {
                const Vector2 along = (to - from).XY().Normalized();
                // One pixel to each side makes a stroke two pixels wide: from (10, 10) to (20,
                // 10), `across` is (0, 1) and the quad spans y 9 to 11.
                const Vector2 across{-along.y, along.x};
                strokes.AddQuad({from.XY() - across, line.color}, {from.XY() + across, line.color},
                                {to.XY() + across, line.color}, {to.XY() - across, line.color});
            }
        }
        list.BeginGroup({.sortingLayer = std::numeric_limits<int>::max()});
        list.Add(strokes, {}, {});
    }
};

Ref<LineDrawer> drawer;

} // namespace

void SetEnabled(bool enabled) {
    // Enabling twice must not make a new drawer, which would lose the waiting lines.
    if (enabled != IsEnabled()) {
        drawer = enabled ? Make<LineDrawer>() : nullptr;
    }
}

bool IsEnabled() {
    return static_cast<bool>(drawer);
}

void DrawLine(Vector3 from, Vector3 to, Color color, float duration) {
    if (drawer) {
        drawer->lines.push_back({from, to, color, Time::Now() + duration});
    }
}

void DrawBox(const Bounds& box, Color color, float duration) {
    const std::array<Vector3, 8> corners = BoxCorners(box);
    for (unsigned corner = 0; corner < corners.size(); ++corner) {
        for (const unsigned axis : {1u, 2u, 4u}) {
            // Corners whose indices differ in one bit share an edge. Drawing only from the end
            // with the bit clear gives each of the 12 edges once: corner 1 goes to 3 and 5, and
            // corner 7 starts none.
            if ((corner & axis) == 0) {
                DrawLine(corners[corner], corners[corner | axis], color, duration);
            }
        }
    }
}

void DrawSphere(Vector3 center, float radius, Color color, float duration) {
    constexpr int kSegments = 24;
    for (int axis = 0; axis < 3; ++axis) {
        const auto pointAt = [&](int segment) {
            const float angle = 2 * Maths::Pi * static_cast<float>(segment) / kSegments;
            Vector3 point = center;
            // Axis 0 gives a circle in the xy plane, 1 in yz and 2 in zx, 72 lines in all.
            point[axis] += radius * std::cos(angle);
            point[(axis + 1) % 3] += radius * std::sin(angle);
            return point;
        };
        for (int segment = 0; segment < kSegments; ++segment) {
            DrawLine(pointAt(segment), pointAt(segment + 1), color, duration);
        }
    }
}

int Count() {
    return drawer ? static_cast<int>(drawer->lines.size()) : 0;
}

std::vector<Line> Lines() {
    std::vector<Line> lines;
    if (drawer) {
        for (const auto& line : drawer->lines) {
            lines.push_back({line.from, line.to, line.color});
        }
    }
    return lines;
}

} // namespace Velder::DebugLines
