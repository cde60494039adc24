#include "framework/collections/quadtree/quad_tree_geometry.h"

#include "engine/core/exception.h"

namespace Tessaro::Utils {

namespace {

double NonNegative(double value, const char* message) {
    if (value < 0) {
        throw Velder::ArgumentException(message);
    }
    return value;
}

constexpr const char* NegativeSize = "Width and Height must be non-negative.";
constexpr const char* NegativeRect = "width and height must be non-negative.";

} // namespace

QuadTreeSize::QuadTreeSize(double width, double height)
    : _width(NonNegative(width, NegativeSize)), _height(NonNegative(height, NegativeSize)) {}

void QuadTreeSize::SetWidth(double width) {
    _width = NonNegative(width, "width must be non-negative.");
}

void QuadTreeSize::SetHeight(double height) {
    _height = NonNegative(height, "height must be non-negative.");
}

QuadTreeRect::QuadTreeRect(double x, double y, double width, double height)
    : X(x), Y(y), _size(NonNegative(width, NegativeRect), NonNegative(height, NegativeRect)) {}

bool QuadTreeRect::Contains(double x, double y) const {
    return Left() <= x && x <= Right() && Top() <= y && y <= Bottom();
}

bool QuadTreeRect::IntersectsWith(const QuadTreeRect& rect) const {
    return Left() < rect.Right() && rect.Left() < Right() && Top() < rect.Bottom() && rect.Top() < Bottom();
}

} // namespace Tessaro::Utils
