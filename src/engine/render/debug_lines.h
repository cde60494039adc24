#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/geometry.h"

#include <vector>

/// Lines in world space for a developer's eyes, drawn over everything as the main camera sees them.
/// A line lasts for the current frame, or for its duration in scaled seconds.
namespace Velder::DebugLines {

/// Off at first: lines are then dropped and no gizmo hooks run.
void SetEnabled(bool enabled);
bool IsEnabled();

void DrawLine(Vector3 from, Vector3 to, Color color = Color::White, float duration = 0);
void DrawBox(const Bounds& box, Color color = Color::White, float duration = 0);
void DrawSphere(Vector3 center, float radius, Color color = Color::White, float duration = 0);

/// How many lines are waiting to be drawn.
int Count();

struct Line {
    Vector3 from;
    Vector3 to;
    Color color;
};

/// The lines waiting to be drawn, in the order they came.
std::vector<Line> Lines();

} // namespace Velder::DebugLines
