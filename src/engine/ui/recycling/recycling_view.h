#pragma once

#include "engine/ui/recycling/item_views_holder.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

class ScrollRect;

/// The settings of a recycling list or grid; in data they are fields of the view itself. A subclass adds the items.
struct RecyclingParams {
    /// A resource, or an entity of the same template, which is then hidden. Its size is that of every cell; in a list
    /// it may stretch across.
    Ref<RectTransform> itemTemplate;
    RectOffset contentPadding;
    float contentSpacing = 0;
    /// A grid's cells side by side; 0 for as many as fit.
    int lanes = 0;
    /// Whether cells that do not fill the view stand in its middle.
    bool centerWhenFew = false;
};

/// Fills the `ScrollRect` beside it with as many cells as can be seen, and reuses them as it scrolls. It runs
/// sideways when that scrolls only horizontally. Derive from `RecyclingList` or `RecyclingGrid`.
class RecyclingView : public UIBehaviour {
public:
    static void Describe(TypeBuilder<RecyclingView>& type);

    /// Does nothing a second time. Starting, and every change of the items, calls it.
    void Init();
    bool IsInitialized() const { return static_cast<bool>(_scroll); }

    /// Each of these stops the scrolling, keeps the start edge still and binds every visible cell before it returns.
    void ResetItems(int count);
    void InsertItems(int index, int count);
    void RemoveItems(int index, int count);
    /// Resets to the number of items that it has; a view that knows its data may count afresh.
    virtual void Refresh() { ResetItems(_itemCount); }
    /// Brings the item to the start of the view, or as near to it as the content can go.
    void ScrollTo(int itemIndex);

    int ItemCount() const { return _itemCount; }
    /// How long its cells, their gaps and the padding would make the content, however long the view: a frame may
    /// shrink to it.
    float CellsLength() const { return _metrics.used; }
    /// How long the view is along the list now.
    float ViewLength() const;
    int VisibleItemsCount() const { return static_cast<int>(_visible.size()); }
    /// The parent of the cells.
    Ref<RectTransform> Content() const;
    /// Places its visible cells where the view's present shape puts them, as it does when that shape changes: a cell
    /// that was lifted elsewhere for a while, and left alone there, takes its place again once it is back.
    void PlaceVisibleCells();

protected:
    explicit RecyclingView(bool isGrid) : _isGrid(isGrid) {}

    void Start() override;
    void LateUpdate() override;

    /// In the order of their items.
    const std::vector<Ref<ItemViewsHolder>>& VisibleHolders() const { return _visible; }
    Ref<ItemViewsHolder> HolderOfItem(int itemIndex) const;

private:
    /// Where the cells lie. `along` is the scrolling axis.
    struct Metrics {
        int along = 1;
        int lanes = 1;
        Vector2 view;
        Vector2 cell;
        float start = 0;
        float length = 0;
        float used = 0;
        /// Where each line begins from `start`, and one more where the last ends, gap included.
        std::vector<float> lineStarts;

        bool operator==(const Metrics&) const = default;
    };

    virtual RecyclingParams& BaseParams() = 0;
    /// A list's cell may be longer or shorter along the list than its template; a grid's cells are all alike.
    virtual float CellLength(int itemIndex, float templateLength) const { return templateLength; }
    virtual Ref<ItemViewsHolder> CreateHolder(int itemIndex) = 0;
    virtual void BindHolder(const Ref<ItemViewsHolder>& holder) = 0;

    template <auto Member>
    static void DescribeParam(TypeBuilder<RecyclingView>& type, const char* name);
    template <auto Member, class Value>
    Value Param() {
        return BaseParams().*Member;
    }
    template <auto Member, class Value>
    void SetParam(Value value) {
        BaseParams().*Member = value;
    }

    Metrics Measure();
    void ApplyMetrics();
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    void UpdateCells();
    void ShowVisibleRange(bool rebindAll);
    Ref<ItemViewsHolder> TakeHolder(int itemIndex);
    void PlaceCell(const ItemViewsHolder& holder);
    int LineAt(float offset) const;

    bool _isGrid;
    Ref<ScrollRect> _scroll;
    Metrics _metrics;
    int _itemCount = 0;
    std::vector<Ref<ItemViewsHolder>> _visible;
    std::vector<Ref<ItemViewsHolder>> _spare;
    bool _updating = false;
    bool _rebindWanted = false;
};

} // namespace Velder
