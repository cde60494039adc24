#pragma once

namespace Tessaro::Utils {

/// A point of a quad tree's plane, in which y grows downward.
struct QuadTreePoint {
    double X = 0;
    double Y = 0;
};

/// An extent that is never negative.
class QuadTreeSize {
public:
    QuadTreeSize(double width, double height);

    double Width() const { return _width; }
    double Height() const { return _height; }
    void SetWidth(double width);
    void SetHeight(double height);

private:
    double _width;
    double _height;
};

/// An axis-aligned rectangle; `X` and `Y` are its top left corner.
class QuadTreeRect {
public:
    QuadTreeRect(double x, double y, double width, double height);
    QuadTreeRect(QuadTreePoint location, QuadTreeSize size) : X(location.X), Y(location.Y), _size(size) {}

    double Width() const { return _size.Width(); }
    double Height() const { return _size.Height(); }
    void SetWidth(double width) { _size.SetWidth(width); }
    void SetHeight(double height) { _size.SetHeight(height); }

    double Left() const { return X; }
    double Top() const { return Y; }
    double Right() const { return X + Width(); }
    double Bottom() const { return Y + Height(); }
    QuadTreePoint TopLeft() const { return {Left(), Top()}; }
    QuadTreePoint TopRight() const { return {Right(), Top()}; }
    QuadTreePoint BottomLeft() const { return {Left(), Bottom()}; }
    QuadTreePoint BottomRight() const { return {Right(), Bottom()}; }

    /// Edges count as inside.
    bool Contains(double x, double y) const;
    bool Contains(QuadTreePoint point) const { return Contains(point.X, point.Y); }
    bool Contains(const QuadTreeRect& rect) const { return Contains(rect.TopLeft()) && Contains(rect.BottomRight()); }
    /// Rectangles that only touch do not intersect.
    bool IntersectsWith(const QuadTreeRect& rect) const;

    double X;
    double Y;

private:
    QuadTreeSize _size;
};

} // namespace Tessaro::Utils
