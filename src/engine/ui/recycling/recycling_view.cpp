/*
 * Fills a scrolled content with cells for the items in view and hands cells that scroll out to
 * items that scroll in. Measure turns parameters, view size and item count into line positions;
 * ApplyMetrics stores them, resizes the content and moves the cells; ShowVisibleRange turns the
 * scroll offset into a range of items and takes, places and binds holders for it. UpdateCells runs
 * the last two in that order. Init has to succeed first, as measuring reads _scroll.
 */
#include "engine/ui/recycling/recycling_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/widgets/scroll_rect.h"

#include <algorithm>

namespace Velder {

namespace {

/// Raises a flag for as long as it lives.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : _flag(flag) { _flag = true; }
    // Also runs when an exception passes through, so a BindHolder that throws does not leave later
    // updates blocked.
    ~FlagGuard() { _flag = false; }

private:
    bool& _flag;
};

RectTransform::Edge StartEdge(int axis) {
    return axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;
}

/// The length of cells in a row with gaps between them.
float Span(int cells, float cellSize, float spacing) {
    return cells > 0 ? static_cast<float>(cells) * (cellSize + spacing) - spacing : 0;
}

} // namespace

template <auto Member>
void RecyclingView::DescribeParam(TypeBuilder<RecyclingView>& type, const char* name) {
    using Value = std::remove_cvref_t<decltype(RecyclingParams().*Member)>;
    type.Property(name, &RecyclingView::Param<Member, Value>, &RecyclingView::SetParam<Member, Value>);
}

void RecyclingView::Describe(TypeBuilder<RecyclingView>& type) {
    DescribeParam<&RecyclingParams::itemTemplate>(type, "itemTemplate");
    DescribeParam<&RecyclingParams::contentPadding>(type, "contentPadding");
    DescribeParam<&RecyclingParams::contentSpacing>(type, "contentSpacing");
    DescribeParam<&RecyclingParams::lanes>(type, "lanes");
    DescribeParam<&RecyclingParams::centerWhenFew>(type, "centerWhenFew");
}
VELDER_REGISTER(RecyclingView);

void RecyclingView::Init() {
    if (IsInitialized()) {
        return;
    }
    const Ref<ScrollRect> scroll = GetComponent<ScrollRect>();
    const Ref<RectTransform> itemTemplate = BaseParams().itemTemplate;
    if (!scroll || !scroll->content || !itemTemplate) {
        throw InvalidOperationException(Entity()->Path() + " needs an item template and a ScrollRect with content");
    }
    if (!itemTemplate->Entity()->IsTemplate()) {
        itemTemplate->Entity()->SetActive(false);
    }
    // IsInitialized tests this field, so it is set only after the checks: when they throw, a later
    // Init tries again.
    _scroll = scroll;
    scroll->content->SetPivot({0, 1});
    scroll->content->Stretch();
    ApplyMetrics();
    // The scroll rect may move after this component's own late update.
    scroll->onValueChanged.Add(this, [this](Vector2) { UpdateCells(); });
}

void RecyclingView::ResetItems(int count) {
    Init();
    _itemCount = std::max(count, 0);
    _scroll->StopMovement();
    ApplyMetrics();
    // Raised before UpdateCells: when BindHolder calls this, UpdateCells returns at once, and the
    // outer loop finds the flag and goes round again.
    _rebindWanted = true;
    UpdateCells();
}

void RecyclingView::InsertItems(int index, int count) {
    if (index < 0 || index > _itemCount || count < 0) {
        throw OutOfRangeException("Cannot insert items at " + std::to_string(index));
    }
    ResetItems(_itemCount + count);
}

void RecyclingView::RemoveItems(int index, int count) {
    // Compared by subtraction, so that index + count cannot overflow. With 10 items, index 8 and
    // count 3, 3 > 2 throws.
    if (index < 0 || count < 0 || count > _itemCount - index) {
        throw OutOfRangeException("Cannot remove items at " + std::to_string(index));
    }
    ResetItems(_itemCount - count);
}

void RecyclingView::ScrollTo(int itemIndex) {
    Init();
    ApplyMetrics();
    const int line = std::max(itemIndex, 0) / _metrics.lanes;
    _scroll->StopMovement();
    // lineStarts has one entry more than there are lines, so an item past the end gives the end of
    // the cells, which SetScrollOffset cuts back.
    SetScrollOffset(_metrics.lineStarts[std::min(line, static_cast<int>(_metrics.lineStarts.size()) - 1)]);
    UpdateCells();
}

float RecyclingView::ViewLength() const {
    return _scroll->ViewRect()->Size()[_metrics.along];
}

Ref<RectTransform> RecyclingView::Content() const {
    return GetComponent<ScrollRect>()->content;
}

void RecyclingView::Start() {
    Init();
}

void RecyclingView::LateUpdate() {
    if (IsInitialized()) {
        UpdateCells();
    }
}

Ref<ItemViewsHolder> RecyclingView::HolderOfItem(int itemIndex) const {
    const auto found =
        std::ranges::find_if(_visible, [&](const auto& holder) { return holder->itemIndex == itemIndex; });
    return found == _visible.end() ? nullptr : *found;
}

RecyclingView::Metrics RecyclingView::Measure() {
    const RecyclingParams& params = BaseParams();
    const RectTransform& item = *params.itemTemplate;
    Metrics metrics;
    metrics.along = _scroll->horizontal && !_scroll->vertical ? 0 : 1;
    metrics.view = _scroll->ViewRect()->Size();

    const int along = metrics.along;
    const int across = 1 - along;
    const float room = metrics.view[across] - params.contentPadding.Total(across);
    metrics.cell = item.SizeDelta();
    metrics.cell[along] = std::max(metrics.cell[along], 1.f);
    // SizeDelta is what the size has beyond the span of the anchors. With room 300, anchors from 0
    // to 1 and a delta of -20, the cell is 280 across.
    metrics.cell[across] += room * (item.AnchorMax()[across] - item.AnchorMin()[across]);
    if (_isGrid) {
        // n cells need n - 1 gaps, so the room gets one more before dividing: room 320, cells of
        // 100 and gaps of 10 give 330 / 110 = 3.
        const int fitting =
            Maths::FloorToInt((room + params.contentSpacing) / (metrics.cell[across] + params.contentSpacing));
        metrics.lanes = std::max(params.lanes > 0 ? params.lanes : fitting, 1);
    }

    const int lines = _itemCount > 0 ? (_itemCount - 1) / metrics.lanes + 1 : 0;
    metrics.lineStarts.assign(1, 0.f);
    for (int line = 0; line < lines; ++line) {
        const float length = _isGrid ? metrics.cell[along] : CellLength(line, metrics.cell[along]);
        metrics.lineStarts.push_back(metrics.lineStarts.back() + length + params.contentSpacing);
    }
    const float span = lines > 0 ? metrics.lineStarts.back() - params.contentSpacing : 0;
    const float used = span + params.contentPadding.Total(along);
    metrics.used = used;
    // At least as long as the view, which keeps the upper limit in SetScrollOffset from going
    // below 0.
    metrics.length = std::max(used, metrics.view[along]);
    // With a view of 500 and 320 used, centring adds 90 before the cells; once they fill the view,
    // it adds 0.
    metrics.start =
        params.contentPadding.Start(along) + (params.centerWhenFew ? (metrics.length - metrics.used) / 2 : 0);
    return metrics;
}

void RecyclingView::ApplyMetrics() {
    const Metrics metrics = Measure();
    if (std::exchange(_metrics, metrics) == metrics) {
        return;
    }
    // Read before the next call, which puts the content at inset 0 and so would lose the scrolled
    // distance. Setting it again clamps it to the new length.
    const float offset = ScrollOffset();
    _scroll->content->SetInsetAndSizeFromParentEdge(StartEdge(metrics.along), 0, metrics.length);
    SetScrollOffset(offset);
    // Cells of items that are gone are put aside by the next update, unplaced.
    for (const Ref<ItemViewsHolder>& holder : _visible) {
        if (holder->itemIndex < _itemCount) {
            PlaceCell(*holder);
        }
    }
}

float RecyclingView::ScrollOffset() const {
    const Vector2 position = _scroll->content->AnchoredPosition();
    // Scrolling by 50 moves the content left to x = -50 or up to y = 50.
    return _metrics.along == 0 ? -position.x : position.y;
}

void RecyclingView::SetScrollOffset(float offset) {
    offset = Maths::Clamp(offset, 0.f, _metrics.length - _metrics.view[_metrics.along]);
    _scroll->content->SetAnchoredPosition(_metrics.along == 0 ? Vector2{-offset, 0} : Vector2{0, offset});
}

void RecyclingView::UpdateCells() {
    // Binding a cell may reset the list; that is caught up with once the binding has returned.
    if (_updating) {
        return;
    }
    const FlagGuard guard(_updating);
    do {
        ApplyMetrics();
        // The flag is lowered before the pass, so that a reset made by a binding during it shows
        // up in the loop's test.
        ShowVisibleRange(std::exchange(_rebindWanted, false));
    } while (_rebindWanted);
}

void RecyclingView::ShowVisibleRange(bool rebindAll) {
    const float spacing = BaseParams().contentSpacing;
    const float viewStart = ScrollOffset() - _metrics.start;
    const auto firstItemOf = [&](int line) {
        return Maths::Clamp(Maths::ToInt(static_cast<double>(line) * _metrics.lanes), 0, _itemCount);
    };
    // A line is seen once its cell, not the gap after it, reaches into the view.
    const int first = firstItemOf(LineAt(viewStart + spacing));
    // The end is exclusive. The small step back leaves out a line that starts exactly where the
    // view ends, such as one at 220 in an unscrolled view of 220.
    const int end = firstItemOf(LineAt(viewStart + _metrics.view[_metrics.along] - 0.001f) + 1);

    std::erase_if(_visible, [&](const Ref<ItemViewsHolder>& holder) {
        const bool hidden = holder->itemIndex < first || holder->itemIndex >= end;
        if (hidden) {
            // Still active here, as the loop below may take it again at once; those left over are
            // hidden at the end.
            _spare.push_back(holder);
        }
        return hidden;
    });
    for (int index = first; index < end && !_rebindWanted; ++index) {
        const auto slot = static_cast<std::size_t>(index - first);
        // _visible is sorted and holds nothing before first, so the slot has this item, a later
        // one or nothing. When 4 to 6 are shown and 3 comes in, it goes in ahead of 4.
        const bool isNew = slot >= _visible.size() || _visible[slot]->itemIndex != index;
        if (isNew) {
            const Ref<ItemViewsHolder> holder = TakeHolder(index);
            _visible.insert(_visible.begin() + (index - first), holder);
        }
        if (isNew || rebindAll) {
            PlaceCell(*_visible[slot]);
            // Comes last, as it may reset the list; _updating keeps that from changing _visible
            // under this loop, which then stops.
            BindHolder(_visible[slot]);
        }
    }
    for (const Ref<ItemViewsHolder>& holder : _spare) {
        holder->root->Entity()->SetActive(false);
    }
}

Ref<ItemViewsHolder> RecyclingView::TakeHolder(int itemIndex) {
    if (_spare.empty()) {
        _spare.push_back(CreateHolder(itemIndex));
    }
    const Ref<ItemViewsHolder> holder = _spare.back();
    _spare.pop_back();
    holder->itemIndex = itemIndex;
    holder->root->Entity()->SetActive(true);
    return holder;
}

void RecyclingView::PlaceVisibleCells() {
    for (const Ref<ItemViewsHolder>& holder : _visible) {
        if (holder->itemIndex < _itemCount) {
            PlaceCell(*holder);
        }
    }
}

void RecyclingView::PlaceCell(const ItemViewsHolder& holder) {
    // A cell lifted onto another parent, as a lesson lifts what it points at over its shade, stands where it was
    // lifted to: the content's places would put it elsewhere on that parent.
    if (holder.root->Parent() != Ref<Transform>(_scroll->content)) {
        return;
    }
    const RecyclingParams& params = BaseParams();
    const int along = _metrics.along;
    const int across = 1 - along;
    const Vector2 pitch = _metrics.cell + Vector2::One * params.contentSpacing;
    // What the lanes leave free across is split between both sides: a view of 340 without padding
    // and 3 lanes of 100 with gaps of 10 leave 20, so the first cell starts at 10.
    const float surplus = _metrics.view[across] - params.contentPadding.Total(across) -
                          Span(_metrics.lanes, _metrics.cell[across], params.contentSpacing);

    const auto line = static_cast<std::size_t>(holder.itemIndex / _metrics.lanes);
    Vector2 inset;
    Vector2 size = _metrics.cell;
    inset[along] = _metrics.start + _metrics.lineStarts.at(line);
    size[along] = _metrics.lineStarts.at(line + 1) - _metrics.lineStarts.at(line) - params.contentSpacing;
    inset[across] = params.contentPadding.Start(across) + surplus / 2 +
                    static_cast<float>(holder.itemIndex % _metrics.lanes) * pitch[across];
    for (int axis = 0; axis < 2; ++axis) {
        holder.root->SetInsetAndSizeFromParentEdge(StartEdge(axis), inset[axis], size[axis]);
    }
}

int RecyclingView::LineAt(float offset) const {
    // The last line whose start is at or before the offset; before the first line counts as the first.
    const auto after = std::ranges::upper_bound(_metrics.lineStarts, offset);
    return std::max(static_cast<int>(after - _metrics.lineStarts.begin()) - 1, 0);
}

} // namespace Velder
