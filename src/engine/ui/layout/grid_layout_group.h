#pragma once

#include "engine/ui/layout/layout_group.h"

namespace Velder {

/// Gives children one size and fills rows with them, from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<GridLayoutGroup>& type);

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { SetProperty(_cellSize, size); }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { SetProperty(_spacing, spacing); }
    /// With both at 0 there are as many columns as fit.
    int Columns() const { return _columns; }
    void SetColumns(int count) { SetProperty(_columns, count); }
    int Rows() const { return _rows; }
    void SetRows(int count) { SetProperty(_rows, count); }
    /// With as many columns as fit: the cells share the fewest rows evenly, four as one row or two of two.
    bool EvenRows() const { return _evenRows; }
    void SetEvenRows(bool even) { SetProperty(_evenRows, even); }

    /// How many columns `children` cells take in a rectangle of that width, as the layout lays them out.
    int ColumnsWithin(float width, int children) const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { Arrange(0); }
    void SetLayoutVertical() override { Arrange(1); }

private:
    int ColumnCount() const;
    float Span(int axis) const;
    void Arrange(int axis);

    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    int _columns = 0;
    int _rows = 0;
    bool _evenRows = false;
};

} // namespace Velder
