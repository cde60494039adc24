/*
 * Lays children out in equal cells, row by row, with a column count that is either fixed, derived
 * from a row count or fitted to the width. Measuring and arranging both go through `ColumnCount`,
 * so they agree as long as the width and the child list stay the same. The height is measured
 * after the width is set, because a fitted column count decides how many rows there are.
 */
#include "engine/ui/layout/grid_layout_group.h"

#include "engine/core/reflection/type_builder.h"

#include <algorithm>

namespace Velder {

namespace {

/// Forgives rounding when the cells fill the width exactly.
constexpr float FitTolerance = 0.001f;

// Needs a positive divisor: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int DivideRoundingUp(int count, int divisor) {
    return (count + divisor - 1) / divisor;
}

} // namespace

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
    type.Property("cellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize);
    type.Property("spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing);
    type.Property("columns", &GridLayoutGroup::Columns, &GridLayoutGroup::SetColumns);
    type.Property("rows", &GridLayoutGroup::Rows, &GridLayoutGroup::SetRows);
    type.Property("evenRows", &GridLayoutGroup::EvenRows, &GridLayoutGroup::SetEvenRows);
}
VELDER_REGISTER(GridLayoutGroup);

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first, as `Span` counts the children collected here.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const float preferred = Span(0) + Padding().Total(0);
    const bool isFixed = _columns > 0 || _rows > 0;
    // A fitted grid can shrink to a single column, so its minimum is one cell. The -1 gives no
    // opinion on flexible room.
    SetLayoutInputForAxis(isFixed ? preferred : _cellSize.x + Padding().Total(0), preferred, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const float height = Span(1) + Padding().Total(1);
    SetLayoutInputForAxis(height, height, -1, 1);
}

int GridLayoutGroup::ColumnCount() const {
    return ColumnsWithin(GetRectTransform()->Size().x, static_cast<int>(RectChildren().size()));
}

int GridLayoutGroup::ColumnsWithin(float width, int children) const {
    int columns = _columns;
    if (columns <= 0 && _rows > 0) {
        columns = DivideRoundingUp(children, _rows);
    } else if (columns <= 0) {
        const float inner = width - Padding().Total(0);
        // A row of n cells has n - 1 gaps, so one more spacing is added before dividing: a width
        // of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3.
        columns = Maths::FloorToInt((inner + _spacing.x + FitTolerance) / (_cellSize.x + _spacing.x));
        if (_evenRows && columns > 0 && columns < children) {
            // Finds the rows needed first, then the fewest columns that still fit in them: 5
            // children with room for 4 need 2 rows, so they take 3 columns.
            columns = DivideRoundingUp(children, DivideRoundingUp(children, columns));
        }
    }
    // At least 1 even without children, since callers divide by the result.
    return std::max(1, std::min(columns, children));
}

float GridLayoutGroup::Span(int axis) const {
    // Without this an empty grid would still claim one cell of width, and a height of minus one
    // spacing.
    if (RectChildren().empty()) {
        return 0;
    }
    const int cells =
        axis == 0 ? ColumnCount() : DivideRoundingUp(static_cast<int>(RectChildren().size()), ColumnCount());
    return static_cast<float>(cells) * (_cellSize[axis] + _spacing[axis]) - _spacing[axis];
}

void GridLayoutGroup::Arrange(int axis) {
    const int columns = ColumnCount();
    const float start = StartOffset(axis, Span(axis));
    int index = 0;
    for (const Ref<RectTransform>& child : RectChildren()) {
        // With 3 columns, the child at index 3 goes to column 0 of row 1.
        const int cell = axis == 0 ? index % columns : index / columns;
        PlaceChild(*child, axis, start + static_cast<float>(cell) * (_cellSize[axis] + _spacing[axis]),
                   _cellSize[axis]);
        ++index;
    }
}

} // namespace Velder
