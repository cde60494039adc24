/*
 * Checks sizes and rectangles as they are built or changed, and answers the containment and
 * overlap tests that the quad tree rests on. Negative extents are refused, except in the empty
 * values, whose negative infinities come in through a private constructor of QuadTreeSize.
 */
#include "framework/collections/quadtree/quad_tree_geometry.h"

#include "engine/core/exception.h"

#include <limits>

namespace Tessaro::Utils {

namespace {

// NaN passes, as it compares false with 0; the quad tree tests for finite bounds itself.
double NonNegative(double value, const char* message) {
    if (value < 0) {
        throw Velder::ArgumentException(message);
    }
    return value;
}

constexpr const char* NegativeSize = "Width and Height must be non-negative.";
constexpr const char* NegativeRect = "width and height must be non-negative.";
constexpr double Infinity = std::numeric_limits<double>::infinity();

} // namespace

QuadTreeSize::QuadTreeSize(double width, double height)
    : _width(NonNegative(width, NegativeSize)), _height(NonNegative(height, NegativeSize)) {}

QuadTreeSize QuadTreeSize::Empty() {
    return QuadTreeSize(Unchecked{}, -Infinity, -Infinity);
}

bool QuadTreeSize::IsEmpty() const {
    return _width == -Infinity && _height == -Infinity;
}

void QuadTreeSize::SetWidth(double width) {
    if (IsEmpty()) {
        throw Velder::InvalidOperationException("Cannot modify this property on the Empty Size.");
    }
    _width = NonNegative(width, "width must be non-negative.");
}

void QuadTreeSize::SetHeight(double height) {
    if (IsEmpty()) {
        throw Velder::InvalidOperationException("Cannot modify this property on the Empty Size.");
    }
    _height = NonNegative(height, "height must be non-negative.");
}

// The extents are checked before they reach QuadTreeSize, so a failure carries the rectangle's
// message.
QuadTreeRect::QuadTreeRect(double x, double y, double width, double height)
    : _x(x), _y(y), _size(NonNegative(width, NegativeRect), NonNegative(height, NegativeRect)) {}

// Right and Bottom come out as NaN here, which compares false, so the empty rectangle contains no
// point and intersects nothing.
QuadTreeRect QuadTreeRect::Empty() {
    return QuadTreeRect({Infinity, Infinity}, QuadTreeSize::Empty());
}

bool QuadTreeRect::IsEmpty() const {
    return _x == Infinity && _y == Infinity && _size.IsEmpty();
}

void QuadTreeRect::RefuseIfEmpty() const {
    if (IsEmpty()) {
        throw Velder::InvalidOperationException("Cannot modify this property on the Empty Rect.");
    }
}

void QuadTreeRect::SetX(double x) {
    RefuseIfEmpty();
    _x = x;
}

void QuadTreeRect::SetY(double y) {
    RefuseIfEmpty();
    _y = y;
}

void QuadTreeRect::SetWidth(double width) {
    RefuseIfEmpty();
    _size.SetWidth(width);
}

void QuadTreeRect::SetHeight(double height) {
    RefuseIfEmpty();
    _size.SetHeight(height);
}

bool QuadTreeRect::Contains(double x, double y) const {
    return Left() <= x && x <= Right() && Top() <= y && y <= Bottom();
}

// Strict comparisons keep a query from matching neighbours along a shared edge: 0 to 10 and 10 to
// 20 do not intersect. A rectangle without width at 5 still intersects 0 to 10, since 0 < 5 and 5
// < 10.
bool QuadTreeRect::IntersectsWith(const QuadTreeRect& rect) const {
    return Left() < rect.Right() && rect.Left() < Right() && Top() < rect.Bottom() && rect.Top() < Bottom();
}

} // namespace Tessaro::Utils
