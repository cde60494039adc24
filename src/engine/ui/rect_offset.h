#pragma once

namespace Velder {

struct DataNode;
class LoadContext;

/// Distances from the four edges of a rectangle. In data: one number, `[horizontal, vertical]` or
/// `[left, bottom, right, top]`.
struct RectOffset {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    /// Axis 0 is horizontal. Layouts start at the left and at the top.
    float Total(int axis) const { return axis == 0 ? left + right : bottom + top; }
    float Start(int axis) const { return axis == 0 ? left : top; }
    float End(int axis) const { return axis == 0 ? right : bottom; }

    bool operator==(const RectOffset&) const = default;
    void ReadData(const DataNode& node, LoadContext& context);
};

} // namespace Velder
