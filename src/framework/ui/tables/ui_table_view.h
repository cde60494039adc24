#pragma once

#include "engine/core/event.h"
#include "engine/core/maths/vector.h"
#include "framework/ui/control/views/ui_view_controller.h"

#include <deque>
#include <map>

namespace Velder {
class HorizontalLayoutGroup;
class LayoutElement;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
} // namespace Velder

namespace Tessaro::GUIControl {

class UITableCell;

/// A column or row of cells in a scroll view, where only the cells in view exist. Cells that leave the view are
/// parked by their reuse identifier and handed out again; two placeholders before and after the live cells stand for
/// the rows that have none, so the engine's box layout group places everything. `UITableBaseController` adds the
/// row type.
class UITableView : public UIViewController {
public:
    struct Range {
        int from = 0;
        int count = 0;

        /// Throws for an empty range.
        int Last() const;
        bool Contains(int index) const;
        bool operator==(const Range&) const = default;
    };

    static void Describe(Velder::TypeBuilder<UITableView>& type);

    /// Rebuilds the sizes, the content's size and the live cells.
    void ReloadData();
    /// Takes a parked cell out of its queue; none when there is none.
    Velder::Ref<UITableCell> GetReusableCell(const std::string& reuseIdentifier);
    Velder::Ref<UITableCell> GetCellAtIndex(int index) const;
    bool IsCellAtIndexVisible(int index) const { return _visibleCells.contains(index); }
    const Range& VisibleElementRange() const { return _visibleElementRange; }
    void NotifyCellDimensionsChanged(int index);
    float ScrollableSize() const;
    float ScrollPosition() const { return _scrollPosition; }
    /// Clamped to the top of the last row.
    void SetScrollPosition(float position);
    /// Up to and including the row, with the start padding; without the row itself when `above`.
    float GetScrollPositionForIndex(int index, bool above);
    bool IsEmpty() const { return _isEmpty; }
    /// A vertical layout group makes the table vertical; otherwise it is horizontal.
    bool IsVertical() const { return static_cast<bool>(_verticalLayoutGroup); }

    /// (index, true) when a row gets a live cell, (index, false) when it loses it.
    Velder::Event<int, bool> CellVisibilityChange;

protected:
    void OnAwake() override;

    virtual int ElementCount() = 0;
    /// Along the axis.
    virtual float ElementSize(int index) = 0;
    virtual Velder::Ref<UITableCell> CellForIndex(int index) = 0;

    const std::map<int, Velder::Ref<UITableCell>>& VisibleCellsWithIndex() const { return _visibleCells; }
    /// Back to the start, whether or not there are rows.
    void ResetScrollPosition();

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnScrollValueChanged(Velder::Vector2 position);

    int Axis() const { return IsVertical() ? 1 : 0; }
    float StartPadding() const;
    float EndPadding() const;
    float Spacing() const;
    float TableSize() const;
    float ContentSize() const;
    void SetContentSize(float size);
    void SetPreferredSize(const Velder::Ref<Velder::LayoutElement>& element, float size);

    float GetCumulativeElementSize(int index);
    int FindIndexOfElementAtPosition(float position);
    Range CalculateCurrentVisibleRange();
    void SetInitialVisibleElements();
    void ClearAllRows();
    void RebuildVisibleElements();
    void AddElement(int index, bool atEnd);
    void HideElement(bool last);
    void StoreCellForReuse(const Velder::Ref<UITableCell>& cell);
    void UpdatePaddingElements();
    void RefreshVisibleElements();

    Velder::Ref<Velder::ScrollRect> _scrollRect;
    Velder::Ref<Velder::VerticalLayoutGroup> _verticalLayoutGroup;
    Velder::Ref<Velder::HorizontalLayoutGroup> _horizontalLayoutGroup;
    bool _isEmpty = true;
    Velder::Ref<Velder::LayoutElement> _startContentPlaceHolder;
    Velder::Ref<Velder::LayoutElement> _endContentPlaceholder;
    std::vector<float> _elementSizes;
    std::vector<float> _cumulativeElementSizes;
    int _cleanCumulativeIndex = -1;
    std::map<int, Velder::Ref<UITableCell>> _visibleCells;
    Range _visibleElementRange;
    Velder::Ref<Velder::RectTransform> _reusableCellContainer;
    std::map<std::string, std::deque<Velder::Ref<UITableCell>>> _reusableCells;
    float _scrollPosition = 0;
    bool _requiresRefresh = false;
};

} // namespace Tessaro::GUIControl
