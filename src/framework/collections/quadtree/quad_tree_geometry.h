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

    /// The size whose width and height are both negative infinity; its setters refuse.
    static QuadTreeSize Empty();
    bool IsEmpty() const;

    double Width() const { return _width; }
    double Height() const { return _height; }
    void SetWidth(double width);
    void SetHeight(double height);

private:
    struct Unchecked {};
    QuadTreeSize(Unchecked, double width, double height) : _width(width), _height(height) {}

    double _width;
    double _height;
};

/// An axis-aligned rectangle; `X` and `Y` are its top left corner.
class QuadTreeRect {
public:
    QuadTreeRect(double x, double y, double width, double height);
    QuadTreeRect(QuadTreePoint location, QuadTreeSize size) : _x(location.X), _y(location.Y), _size(size) {}

    /// The rectangle at positive infinity with negative infinite extent; its setters refuse.
    static QuadTreeRect Empty();
    bool IsEmpty() const;

    double X() const { return _x; }
    double Y() const { return _y; }
    void SetX(double x);
    void SetY(double y);
    double Width() const { return _size.Width(); }
    double Height() const { return _size.Height(); }
    void SetWidth(double width);
    void SetHeight(double height);

    double Left() const { return _x; }
    double Top() const { return _y; }
    double Right() const { return _x + Width(); }
    double Bottom() const { return _y + Height(); }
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

private:
    void RefuseIfEmpty() const;

    double _x;
    double _y;
    QuadTreeSize _size;
};

} // namespace Tessaro::Utils
