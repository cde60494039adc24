/*
 * Shows a long table with cells only for the rows in view, while two placeholders take up the room
 * of the rows before and after them. ReloadData measures the rows, sizes the content and builds
 * the first cells. Scrolling only records a position and sets a flag; LateUpdate then moves the
 * visible range, parking cells that leave and asking the data source for those that enter. Parked
 * cells wait in queues by reuse identifier. Row sizes include the spacing in front of the row,
 * except for row 0, and the sums and placeholder sizes depend on that.
 */
#include "framework/ui/tables/ui_table_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/layout/box_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/ui/tables/range_extensions.h"
#include "framework/ui/tables/ui_table_base_cell_controller.h"

#include <algorithm>

namespace Tessaro::GUIControl {

using namespace Velder;

int UITableView::Range::Last() const {
    return RangeExtensions::Last(from, count);
}

bool UITableView::Range::Contains(int index) const {
    return RangeExtensions::Contains(from, count, index);
}

void UITableView::Describe(TypeBuilder<UITableView>& type) {
    type.Field("_scrollRect", &UITableView::_scrollRect);
    type.Field("_verticalLayoutGroup", &UITableView::_verticalLayoutGroup);
    type.Field("_horizontalLayoutGroup", &UITableView::_horizontalLayoutGroup);
    type.Method("ReloadData", &UITableView::ReloadData);
}
VELDER_REGISTER(UITableView);

// Life cycle

void UITableView::OnAwake() {
    _isEmpty = true;
    if (!_verticalLayoutGroup) {
        _verticalLayoutGroup = Entity()->GetComponentInChildren<VerticalLayoutGroup>(true);
    }
    if (!_horizontalLayoutGroup) {
        _horizontalLayoutGroup = Entity()->GetComponentInChildren<HorizontalLayoutGroup>(true);
    }
    if (!_scrollRect) {
        throw InvalidOperationException("A table view needs its ScrollRect");
    }
    // The table scrolls along one axis only, the one that the rest of the measures use.
    _scrollRect->vertical = IsVertical();
    _scrollRect->horizontal = !IsVertical();
    const Ref<Transform> content = _scrollRect->content;
    const auto placeholder = [&content](const char* name) {
        const Ref<VelderEntity> entity = VelderEntity::Create(name, content);
        RectTransform::Of(entity);
        return entity->AddComponent<LayoutElement>();
    };
    // These two stay the first and last children of the content, with the cells between them;
    // AddElement's sibling indices rely on it.
    _startContentPlaceHolder = placeholder("TopContentPlaceHolder");
    _endContentPlaceholder = placeholder("BottomContentPlaceHolder");
    _visibleCells.clear();
    const Ref<VelderEntity> parking = VelderEntity::Create("ReusableCells", GetTransform());
    _reusableCellContainer = RectTransform::Of(parking);
    // The container is switched off, so that parked cells under it are not shown.
    parking->SetActive(false);
    _reusableCells.clear();
}

void UITableView::OnEnable() {
    if (_scrollRect) {
        _scrollRect->onValueChanged.Add(this, &UITableView::OnScrollValueChanged);
    }
}

void UITableView::OnDisable() {
    if (_scrollRect) {
        _scrollRect->onValueChanged.Remove(this, &UITableView::OnScrollValueChanged);
    }
}

void UITableView::LateUpdate() {
    // However many scroll events arrive in a frame, the rows are refreshed once.
    if (_requiresRefresh) {
        RefreshVisibleElements();
    }
}

// Measures along the axis

float UITableView::StartPadding() const {
    const Ref<BoxLayoutGroup> group =
        IsVertical() ? Ref<BoxLayoutGroup>(_verticalLayoutGroup) : Ref<BoxLayoutGroup>(_horizontalLayoutGroup);
    return group ? group->Padding().Start(Axis()) : 0;
}

float UITableView::EndPadding() const {
    const Ref<BoxLayoutGroup> group =
        IsVertical() ? Ref<BoxLayoutGroup>(_verticalLayoutGroup) : Ref<BoxLayoutGroup>(_horizontalLayoutGroup);
    return group ? group->Padding().End(Axis()) : 0;
}

float UITableView::Spacing() const {
    const Ref<BoxLayoutGroup> group =
        IsVertical() ? Ref<BoxLayoutGroup>(_verticalLayoutGroup) : Ref<BoxLayoutGroup>(_horizontalLayoutGroup);
    return group ? group->Spacing() : 0;
}

float UITableView::TableSize() const {
    // The view's size is that of the table's own rect, not of the scroll rect's content.
    return RectTransform::Of(Entity())->Size()[Axis()];
}

float UITableView::ContentSize() const {
    return _scrollRect->content->Size()[Axis()];
}

void UITableView::SetContentSize(float size) {
    _scrollRect->content->SetSizeWithCurrentAnchors(Axis(), size);
}

void UITableView::SetPreferredSize(const Ref<LayoutElement>& element, float size) {
    if (IsVertical()) {
        element->SetPreferredHeight(size);
    } else {
        element->SetPreferredWidth(size);
    }
}

float UITableView::ScrollableSize() const {
    return ContentSize() - TableSize();
}

// Data

void UITableView::ReloadData() {
    const int count = ElementCount();
    _elementSizes.assign(count, 0);
    _isEmpty = count == 0;
    // Comes before the new cells are requested, so that the old ones are parked and can be reused.
    // The scroll position is kept; a caller that wants the top resets it first.
    ClearAllRows();
    if (_isEmpty) {
        return;
    }
    _cumulativeElementSizes.assign(count, 0);
    _cleanCumulativeIndex = -1;
    for (int index = 0; index < count; ++index) {
        // Rows of 100 with a spacing of 10 are stored as 100, 110, 110, which gives end positions
        // of 100, 210 and 320.
        _elementSizes[index] = ElementSize(index) + (index > 0 ? Spacing() : 0);
    }
    SetContentSize(GetCumulativeElementSize(count - 1) + StartPadding() + EndPadding());
    RebuildVisibleElements();
}

// Gives the end of a row, without the start padding. Sums are filled in on demand: entries up to
// _cleanCumulativeIndex are valid, so asking for row 3 with 1 clean computes only 2 and 3. The
// index must be an existing row.
float UITableView::GetCumulativeElementSize(int index) {
    while (_cleanCumulativeIndex < index) {
        ++_cleanCumulativeIndex;
        const int next = _cleanCumulativeIndex;
        _cumulativeElementSizes[next] =
            next == 0 ? _elementSizes[0] : _cumulativeElementSizes[next - 1] + _elementSizes[next];
    }
    return _cumulativeElementSizes[index];
}

// Binary search for the first row whose end is at or past the position. With ends 100, 210 and
// 320, position 150 gives row 1 and 100 still gives row 0. A position past the end gives the last
// row, and a negative one row 0.
int UITableView::FindIndexOfElementAtPosition(float position) {
    int start = 0;
    int end = static_cast<int>(_elementSizes.size()) - 1;
    while (start < end) {
        const int mid = (start + end) / 2;
        if (position <= GetCumulativeElementSize(mid)) {
            end = mid;
        } else {
            start = mid + 1;
        }
    }
    return start;
}

UITableView::Range UITableView::CalculateCurrentVisibleRange() {
    const float position = std::max(_scrollPosition - StartPadding(), 0.f);
    // The part of the start padding still in view, which leaves less room for rows. With a padding
    // of 20, a scroll of 5 and a view of 200, the rows are searched from 0 to 185; at a scroll of
    // 50 the gap is 0 and the search covers 30 to 230.
    const float gap = std::max(StartPadding() - _scrollPosition, 0.f);
    const int from = FindIndexOfElementAtPosition(position);
    const int to = FindIndexOfElementAtPosition(position + TableSize() - gap);
    return {from, to - from + 1};
}

// Expects no row to be shown, since it replaces the range outright.
void UITableView::SetInitialVisibleElements() {
    const Range range = CalculateCurrentVisibleRange();
    for (int index = range.from; index < range.from + range.count; ++index) {
        AddElement(index, true);
    }
    _visibleElementRange = range;
    UpdatePaddingElements();
}

void UITableView::ClearAllRows() {
    while (_visibleElementRange.count > 0) {
        HideElement(false);
    }
    // Hiding from the front moves the start along, so an emptied range still has to be set back to
    // 0.
    _visibleElementRange = {};
}

void UITableView::RebuildVisibleElements() {
    ClearAllRows();
    SetInitialVisibleElements();
}

// Cells

Ref<UITableCell> UITableView::GetReusableCell(const std::string& reuseIdentifier) {
    const auto found = _reusableCells.find(reuseIdentifier);
    if (found == _reusableCells.end() || found->second.empty()) {
        return nullptr;
    }
    // The cell leaves its queue but stays under the parking container until AddElement moves it
    // into the content. The oldest parked cell is taken first.
    const Ref<UITableCell> cell = found->second.front();
    found->second.pop_front();
    return cell;
}

Ref<UITableCell> UITableView::GetCellAtIndex(int index) const {
    const auto found = _visibleCells.find(index);
    return found != _visibleCells.end() ? found->second : nullptr;
}

void UITableView::AddElement(int index, bool atEnd) {
    const Ref<UITableCell> cell = CellForIndex(index);
    if (!cell) {
        // The row still counts as part of the visible range; it just has no entry among the cells.
        return;
    }
    const Ref<RectTransform> content = _scrollRect->content;
    cell->GetTransform()->SetParent(content, false);
    const Ref<LayoutElement> layout = cell->Entity()->GetOrAddComponent<LayoutElement>();
    // The layout group adds the spacing itself, so it is taken off again here.
    SetPreferredSize(layout, _elementSizes[index] - (index > 0 ? Spacing() : 0));
    _visibleCells[index] = cell;
    // The new cell is already counted as a child. With two placeholders and 3 older cells there
    // are 6 children, so index 4 puts it last among the cells and leaves the end placeholder at 5.
    // Index 1 is right behind the start placeholder.
    cell->GetTransform()->SetSiblingIndex(atEnd ? content->ChildCount() - 2 : 1);
    CellVisibilityChange.Raise(index, true);
}

void UITableView::HideElement(bool last) {
    // The range must not be empty, as Last throws on one.
    const int row = last ? _visibleElementRange.Last() : _visibleElementRange.from;
    if (const auto found = _visibleCells.find(row); found != _visibleCells.end()) {
        const Ref<UITableCell> cell = found->second;
        _visibleCells.erase(found);
        StoreCellForReuse(cell);
    }
    // The range shrinks before the event is raised, so listeners see the row already gone.
    --_visibleElementRange.count;
    if (!last) {
        ++_visibleElementRange.from;
    }
    CellVisibilityChange.Raise(row, false);
}

void UITableView::StoreCellForReuse(const Ref<UITableCell>& cell) {
    // Out of the content in either case, so that the destroyed one no longer counts among the siblings this frame.
    cell->GetTransform()->SetParent(_reusableCellContainer, false);
    const std::string identifier = cell->ReuseIdentifier();
    if (identifier.empty()) {
        Base::VelderEntityExtension::DestroyAnyway(cell->Entity());
        return;
    }
    // Added at the back and taken from the front, so cells take turns.
    _reusableCells[identifier].push_back(cell);
}

void UITableView::UpdatePaddingElements() {
    float before = 0;
    for (int index = 0; index < _visibleElementRange.from; ++index) {
        before += _elementSizes[index];
    }
    // The group's own spacing after the placeholder completes the offset: with rows of 100 and a
    // spacing of 10, starting at row 2 gives 210, and row 2 begins at 220 as it would with all
    // rows present.
    SetPreferredSize(_startContentPlaceHolder, before);
    _startContentPlaceHolder->Entity()->SetActive(before > 0);

    float upToLast = 0;
    const int last = _visibleElementRange.Last();
    for (int index = 0; index <= last; ++index) {
        upToLast += _elementSizes[index];
    }
    // One spacing goes to the gap the group puts before this placeholder. With 3 such rows, no
    // padding and only row 0 shown, 320 - 100 - 10 leaves 210. With the last row shown the result
    // is minus one spacing, which switches the placeholder off.
    const float after = ContentSize() - upToLast - StartPadding() - EndPadding() - Spacing();
    SetPreferredSize(_endContentPlaceholder, after);
    _endContentPlaceholder->Entity()->SetActive(after > 0);
}

void UITableView::RefreshVisibleElements() {
    _requiresRefresh = false;
    if (_isEmpty) {
        return;
    }
    const Range next = CalculateCurrentVisibleRange();
    const Range old = _visibleElementRange;
    // Ranges without a common row are rebuilt. The loops below count on an overlap: going from
    // rows 0 to 3 to rows 10 to 13, the first would hide 10 rows where only 4 exist.
    if (old.Last() < next.from || next.Last() < old.from) {
        RebuildVisibleElements();
        return;
    }
    for (int hidden = old.from; hidden < next.from; ++hidden) {
        HideElement(false);
    }
    // Counts how many rows to hide; HideElement picks the row itself. From rows 2 to 5 to rows 1
    // to 3 it runs twice and hides 5, then 4.
    for (int hidden = next.Last(); hidden < old.Last(); ++hidden) {
        HideElement(true);
    }
    // Runs downwards because each cell is inserted right behind the start placeholder; upwards
    // they would end up in reverse order.
    for (int index = _visibleElementRange.from - 1; index >= next.from; --index) {
        AddElement(index, false);
    }
    for (int index = old.Last() + 1; index <= next.Last(); ++index) {
        AddElement(index, true);
    }
    _visibleElementRange = next;
    UpdatePaddingElements();
}

// Scrolling

void UITableView::OnScrollValueChanged(Vector2 position) {
    // Content that fits the view has nothing to scroll; a negative size would hide rows that are in view.
    const float scrollable = std::max(ScrollableSize(), 0.f);
    // The vertical normalized position is 1 at the top, hence the inversion: content of 1000 in a
    // view of 200 at 0.75 gives 0.25 * 800 = 200.
    _scrollPosition = IsVertical() ? (1 - position.y) * scrollable : position.x * scrollable;
    _requiresRefresh = true;
}

void UITableView::SetScrollPosition(float position) {
    if (_isEmpty) {
        return;
    }
    const int lastRow = static_cast<int>(_elementSizes.size()) - 1;
    // The upper bound is kept at 0 or more because std::clamp needs its bounds in order.
    position = std::clamp(position, 0.f, std::max(GetScrollPositionForIndex(lastRow, true), 0.f));
    if (position == _scrollPosition) {
        return;
    }
    // Stored and flagged here, so that the rows are refreshed even when the scroll rect is not
    // moved below.
    _scrollPosition = position;
    _requiresRefresh = true;
    const float scrollable = ScrollableSize();
    // A table that fits its view has nowhere to scroll to.
    if (scrollable > 0) {
        if (IsVertical()) {
            _scrollRect->SetVerticalNormalizedPosition(1 - position / scrollable);
        } else {
            _scrollRect->SetHorizontalNormalizedPosition(position / scrollable);
        }
    }
}

void UITableView::ResetScrollPosition() {
    _scrollPosition = 0;
    if (IsVertical()) {
        _scrollRect->SetVerticalNormalizedPosition(1);
    } else {
        _scrollRect->SetHorizontalNormalizedPosition(0);
    }
}

// Gives the end of the row, or with above set the end of the row before it, as the stored size
// includes the spacing. With ends 100, 210 and 320 and no padding, row 2 gives 320 or 210.
float UITableView::GetScrollPositionForIndex(int index, bool above) {
    return GetCumulativeElementSize(index) + StartPadding() - (above ? _elementSizes[index] : 0);
}

void UITableView::NotifyCellDimensionsChanged(int index) {
    const float old = _elementSizes[index];
    const float spacing = index > 0 ? Spacing() : 0;
    _elementSizes[index] = ElementSize(index) + spacing;
    // Sums from this row on are stale, while those before it stay valid; for row 0 this gives -1
    // and all are summed again.
    _cleanCumulativeIndex = std::min(_cleanCumulativeIndex, index - 1);
    if (const Ref<UITableCell> cell = GetCellAtIndex(index)) {
        SetPreferredSize(cell->Entity()->GetOrAddComponent<LayoutElement>(), _elementSizes[index] - spacing);
    }
    // The content changes by the difference alone: a row growing from 110 to 160 takes it from 320
    // to 370. The refresh that follows is needed because other rows may now be in view.
    SetContentSize(ContentSize() + _elementSizes[index] - old);
    _requiresRefresh = true;
}

} // namespace Tessaro::GUIControl
