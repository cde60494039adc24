#pragma once

#include "engine/core/event.h"
#include "engine/ui/events/event_handlers.h"
#include "framework/ui/lists/ui_scroll_rect_extension_inspector.h"

#include <map>

namespace Velder {
class BoxLayoutGroup;
class RectTransform;
} // namespace Velder

namespace Tessaro::GUIControl {

class UIScrollRectCellData;
class UIViewAnimation;

/// A scroll view over a long list of records that keeps live cells only for the records in view, plus a margin. The
/// start padding of the content's layout group and the content's size stand in for the cells that are not alive, so
/// the engine's scroll view and layout group still do the scrolling and the placing. `UIScrollRectExtension` adds the
/// record and cell types.
class UIScrollRectExtensionBase : public UIScrollRectExtensionInspector,
                                  public Velder::IBeginDragHandler,
                                  public Velder::IDragHandler,
                                  public Velder::IEndDragHandler {
public:
    /// Record indices, `count` of them from `from`.
    struct Range {
        int from = 0;
        int count = 0;

        int Last() const;
        bool Contains(int index) const;
        bool operator==(const Range&) const = default;
    };

    static void Describe(Velder::TypeBuilder<UIScrollRectExtensionBase>& type);

    void Initialize() { Initialized = true; }
    /// Shows the loading group while the data source loads, then sets the list up.
    void LoadData();
    /// Refills every live cell from its record.
    void ReloadVisibleCells();

    /// Animated, so that the cell starts at the view's start.
    void ScrollToCell(int index);
    void ScrollToPreviousCell() { ScrollToCell(_currentIndex - 1); }
    void ScrollToCurrentCell() { ScrollToCell(_currentIndex); }
    void ScrollToNextCell() { ScrollToCell(_currentIndex + 1); }
    void ScrollToSelectedCell(int index) { ScrollToCell(index); }
    void ScrollToStartPosition() { ScrollToCell(0); }
    void ScrollToFinalPosition();
    void ScrollToPosition(float finalPosition, bool animate = true);

    void OnBeginDrag(Velder::PointerEventData& eventData) override;
    void OnDrag(Velder::PointerEventData& eventData) override;
    void OnEndDrag(Velder::PointerEventData& eventData) override;

    bool UsesVerticalLayout() const { return static_cast<bool>(VerticalLayoutGroup); }
    bool UsesHorizontalLayout() const { return static_cast<bool>(HorizontalLayoutGroup); }
    bool UsesGridLayout() const { return static_cast<bool>(GridLayoutGroup); }

    const Range& VisibleRange() const { return _visibleRange; }
    int CurrentIndex() const { return _currentIndex; }
    /// The live cell of a record, or none.
    Velder::Ref<UIViewController> CellAt(int index) const;
    float ScrollPosition() const;

    bool Initialized = false;
    /// (index, true) when a record gets a live cell, (index, false) when it loses it.
    Velder::Event<int, bool> CellVisibilityChange;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;

    virtual int RecordCount() const = 0;
    virtual UIScrollRectCellData& RecordAt(int index) const = 0;
    virtual Velder::Routine LoadRecords() = 0;
    /// The cell component of an instance of a template, or none.
    virtual Velder::Ref<UIViewController> CellOf(const Velder::Ref<Velder::VelderEntity>& instance) const = 0;
    virtual int CellUID(const Velder::Ref<UIViewController>& cell) const = 0;
    virtual void FillCell(const Velder::Ref<UIViewController>& cell, int index) = 0;

    /// After a record was appended or put first.
    void OnRecordAdded(int index);
    /// After a record was taken out; its cell shrinks away.
    void OnRecordRemoved(int index);

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnScrollValueChanged(Velder::Vector2 position);

    Velder::Ref<Velder::BoxLayoutGroup> LayoutGroup() const;
    int Axis() const { return UsesVerticalLayout() ? 1 : 0; }
    float ViewSize() const;
    float ContentSize() const;
    float Spacing() const;
    float StartPadding() const;
    float GroupEndPadding() const;
    void SetStartPadding(int padding);
    void SetScrollPosition(float position);
    float SizeOf(int index) const;
    float AccumulatedEndBefore(int index) const;
    Velder::Ref<Velder::VelderEntity> PrefabOf(int index) const;

    Velder::Routine LoadRoutine();
    void OnDataLoaded();
    void SetDataValues(int beginIndex = 0);
    int EndPadding() const;
    float GetContentPanelSize() const;
    void UpdateContentSize();
    int FindIndexOfElementAtPosition(float position, int startIndex, int endIndex) const;
    Range CalculateCurrentVisibleRange() const;
    void UpdatePaddingElements();
    void UpdateScrollState();
    void ShowVisibleRange();
    void RefreshVisibleCells(bool reload);
    void RebuildVisibleCells();
    void ShowCell(int index, bool insertAtEnd);
    void HideCell(int index, bool animate = false, Velder::Callback<> callback = nullptr);
    void HideFirstCell() { HideCell(_visibleRange.from); }
    void HideLastCell() { HideCell(_visibleRange.Last()); }
    void HideAllCells();
    void ReleaseCell(const Velder::Ref<UIViewController>& cell, bool animate, Velder::Callback<> callback);
    void FinishCell(const Velder::Ref<UIViewController>& cell, Velder::Vector2 pivot, Velder::Vector3 scale,
                    Velder::Callback<> callback);
    void StopScrolling();
    Velder::Routine ScrollRoutine(float finalPosition, bool animate);
    void ScrollToClosestCell(ScrollDirection direction);

    Velder::Ref<Velder::RectTransform> _rectTransform;
    Velder::Ref<Velder::RectTransform> _content;
    std::map<int, Velder::Ref<UIViewController>> _visibleCells;
    Range _visibleRange;
    int _currentIndex = 0;
    Velder::RoutineHandle _scrollRoutine;
    Velder::Ref<UIViewAnimation> _scrollAnimation;
    float _dragStartPosition = 0;
    bool _refreshNeeded = false;
    bool _scrollsHorizontally = false;
    bool _scrollsVertically = false;
    float _defaultStartPadding = 0;
};

} // namespace Tessaro::GUIControl
