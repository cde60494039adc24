/*
 * Keeps cells alive only for the records near the view and lets the content's start padding stand
 * in for those before them. LoadData measures the records, sizes the content and shows the first
 * range; after that, scroll events only set _refreshNeeded, and LateUpdate hides and shows cells
 * at the ends of the range. _visibleRange and the keys of _visibleCells describe the same records
 * and have to change together. AccumulatedSize must be current before a range is computed, because
 * the search relies on it. Programmed scrolls go through ScrollToPosition, which stops the
 * previous one first.
 */
#include "framework/ui/lists/ui_scroll_rect_extension_base.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/layout/box_layout_group.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "framework/collections/containers/sequence_extensions.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/collections/pooling/velder_object_pool.h"
#include "framework/ui/control/transitions/tween_animations.h"
#include "framework/ui/lists/ui_scroll_rect_cell_data.h"
#include "framework/ui/lists/ui_scroll_rect_pagination.h"

#include <cmath>

namespace Tessaro::GUIControl {

using namespace Velder;
using Pooling::VelderObjectPool;

namespace {

constexpr float RemoveAnimationTime = 0.2f;

// Drops the fraction towards zero: 12.7 gives 12 and -12.7 gives -12.
int Truncate(float value) {
    return static_cast<int>(std::trunc(value));
}

} // namespace

int UIScrollRectExtensionBase::Range::Last() const {
    return Base::RangeExtensions::Last(from, count);
}

bool UIScrollRectExtensionBase::Range::Contains(int index) const {
    return Base::RangeExtensions::Contains(from, count, index);
}

void UIScrollRectExtensionBase::Describe(TypeBuilder<UIScrollRectExtensionBase>& type) {
    type.Method("LoadData", &UIScrollRectExtensionBase::LoadData);
    type.Method("ScrollToPreviousCell", &UIScrollRectExtensionBase::ScrollToPreviousCell);
    type.Method("ScrollToNextCell", &UIScrollRectExtensionBase::ScrollToNextCell);
    type.Method("ScrollToCell", &UIScrollRectExtensionBase::ScrollToCell);
    type.Method("ScrollToStartPosition", &UIScrollRectExtensionBase::ScrollToStartPosition);
    type.Method("ScrollToFinalPosition", &UIScrollRectExtensionBase::ScrollToFinalPosition);
}
VELDER_REGISTER(UIScrollRectExtensionBase);

// Life cycle

void UIScrollRectExtensionBase::OnAwake() {
    if (!ScrollRect) {
        ScrollRect = GetComponent<Velder::ScrollRect>();
    }
    if (!ScrollRect) {
        throw InvalidOperationException("A virtualised list needs a ScrollRect");
    }
    _rectTransform = ScrollRect->GetRectTransform();
    _content = ScrollRect->content;
    if (_content) {
        const Ref<VelderEntity> content = _content->Entity();
        // A group assigned beforehand is kept; the content is searched only for those left empty.
        if (!VerticalLayoutGroup) {
            VerticalLayoutGroup = content->GetComponent<Velder::VerticalLayoutGroup>();
        }
        if (!HorizontalLayoutGroup) {
            HorizontalLayoutGroup = content->GetComponent<Velder::HorizontalLayoutGroup>();
        }
        if (!GridLayoutGroup) {
            GridLayoutGroup = content->GetComponent<Velder::GridLayoutGroup>();
        }
    }
    ScrollRect->vertical = UsesVerticalLayout();
    ScrollRect->horizontal = UsesHorizontalLayout();
    // Remembers which directions the layout allows. UpdateScrollState and StopScrolling switch the
    // flags of the ScrollRect itself off, so these copies are what they are restored from.
    _scrollsVertically = ScrollRect->vertical;
    _scrollsHorizontally = ScrollRect->horizontal;
    _visibleCells.clear();
    if (Pagination) {
        if (CenterOnCell) {
            Pagination->SetUseNavigationButtons(UseNavigationButtons);
            Pagination->SetUsePaginationButtons(UsePaginationButtons);
            Pagination->Entity()->SetActive(true);
        } else {
            Pagination->Entity()->SetActive(false);
            // Page bars belong to paging mode. With the reference dropped, the later checks of
            // Pagination skip the bar without testing CenterOnCell again.
            Pagination = nullptr;
        }
    }
}

void UIScrollRectExtensionBase::OnStart() {
    UIScrollRectExtensionInspector::OnStart();
    Initialize();
}

void UIScrollRectExtensionBase::OnEnable() {
    if (ScrollRect) {
        ScrollRect->onValueChanged.Add(this, &UIScrollRectExtensionBase::OnScrollValueChanged);
    }
}

void UIScrollRectExtensionBase::OnDisable() {
    if (ScrollRect) {
        ScrollRect->onValueChanged.Remove(this, &UIScrollRectExtensionBase::OnScrollValueChanged);
    }
}

void UIScrollRectExtensionBase::OnScrollValueChanged(Vector2) {
    // Only marks the work: several changes within a frame end in one refresh in LateUpdate.
    _refreshNeeded = true;
}

void UIScrollRectExtensionBase::LateUpdate() {
    // The scroll view's own glide and spring would carry the content past the end of an animated scroll.
    if (ScrollRect && _content && Tweens::IsTweening(_content)) {
        ScrollRect->StopMovement();
    }
    if (_refreshNeeded) {
        RefreshVisibleCells(false);
    }
}

void UIScrollRectExtensionBase::OnDestroy() {
    Initialized = false;
    // The content's tween and the scroll routine end before the cells go, so neither moves the
    // content during the teardown. HideAllCells still raises CellVisibilityChange for each live
    // cell.
    StopScrolling();
    HideAllCells();
    UIScrollRectExtensionInspector::OnDestroy();
}

// Measures along the list's axis

Ref<BoxLayoutGroup> UIScrollRectExtensionBase::LayoutGroup() const {
    if (VerticalLayoutGroup) {
        return VerticalLayoutGroup;
    }
    if (HorizontalLayoutGroup) {
        return HorizontalLayoutGroup;
    }
    return nullptr;
}

float UIScrollRectExtensionBase::ViewSize() const {
    return LayoutGroup() && _rectTransform ? _rectTransform->Size()[Axis()] : 0;
}

float UIScrollRectExtensionBase::ContentSize() const {
    return LayoutGroup() && _content ? _content->Size()[Axis()] : 0;
}

float UIScrollRectExtensionBase::Spacing() const {
    const Ref<BoxLayoutGroup> group = LayoutGroup();
    return group ? group->Spacing() : 0;
}

float UIScrollRectExtensionBase::StartPadding() const {
    const Ref<BoxLayoutGroup> group = LayoutGroup();
    return group ? group->Padding().Start(Axis()) : 0;
}

float UIScrollRectExtensionBase::GroupEndPadding() const {
    const Ref<BoxLayoutGroup> group = LayoutGroup();
    return group ? group->Padding().End(Axis()) : 0;
}

void UIScrollRectExtensionBase::SetStartPadding(int padding) {
    const Ref<BoxLayoutGroup> group = LayoutGroup();
    if (!group) {
        return;
    }
    RectOffset offset = group->Padding();
    (Axis() == 1 ? offset.top : offset.left) = static_cast<float>(padding);
    group->SetPadding(offset);
}

float UIScrollRectExtensionBase::ScrollPosition() const {
    if (!LayoutGroup() || !_content) {
        return 0;
    }
    // Signed, so that pulling the content past its start reads as a move towards the start.
    const Vector2 position = _content->AnchoredPosition();
    // Grows towards the end of the list on both axes. A horizontal list whose content is anchored
    // at x = -240 stands at 240; a vertical one reaches the same position with y = 240.
    return Axis() == 1 ? position.y : -position.x;
}

void UIScrollRectExtensionBase::SetScrollPosition(float position) {
    if (!LayoutGroup() || !_content) {
        return;
    }
    // Mirrors the sign rule of ScrollPosition and resets the other axis to 0.
    _content->SetAnchoredPosition(Axis() == 1 ? Vector2{0, position} : Vector2{-position, 0});
}

float UIScrollRectExtensionBase::SizeOf(int index) const {
    return RecordAt(index).Size[Axis()];
}

// Where the record at index starts, as the end stored in its predecessor includes the spacing.
// Index 0 gives 0 and not the start padding, so scrolling to the first record brings the padding
// into view as well.
float UIScrollRectExtensionBase::AccumulatedEndBefore(int index) const {
    return index > 0 ? RecordAt(index - 1).AccumulatedSize[Axis()] : 0;
}

// Null when the record's PrefabIndex lies outside BasePrefabs; SetDataValues and ShowCell pass
// over such a record.
Ref<VelderEntity> UIScrollRectExtensionBase::PrefabOf(int index) const {
    const int prefab = RecordAt(index).PrefabIndex;
    return prefab >= 0 && prefab < static_cast<int>(BasePrefabs.size()) ? BasePrefabs[prefab] : nullptr;
}

// Data

void UIScrollRectExtensionBase::LoadData() {
    if (LoadingGroup) {
        LoadingGroup->SetActive(true);
    }
    StartRoutine(LoadRoutine());
}

Routine UIScrollRectExtensionBase::LoadRoutine() {
    // An empty routine means that the source filled its data at once, so there is nothing to wait
    // for.
    if (Routine loading = LoadRecords()) {
        co_yield std::move(loading);
    }
    OnDataLoaded();
}

void UIScrollRectExtensionBase::OnDataLoaded() {
    // Comes before the check that throws, so the loading display is gone even when no records
    // arrived.
    if (LoadingGroup) {
        LoadingGroup->SetActive(false);
    }
    const int count = RecordCount();
    if (count == 0) {
        throw InvalidOperationException("Data not loaded!");
    }
    // Has to be read before ShowVisibleRange, which overwrites the group's start padding with the
    // room for the hidden cells. SetDataValues and GetContentPanelSize count from this value.
    _defaultStartPadding = StartPadding();
    if (UsePooling) {
        for (const Ref<VelderEntity>& prefab : BasePrefabs) {
            VelderObjectPool::CreatePool(prefab, 2);
        }
    }
    // The order matters: the content size is summed from the record sizes set here, and the scroll
    // position and visible range below rely on both.
    SetDataValues(0);
    UpdateContentSize();
    SetScrollPosition(0);
    if (InitialIndex >= 0 && InitialIndex < count) {
        _currentIndex = InitialIndex;
    } else {
        // An InitialIndex outside the records falls back to the first one, and the field itself is
        // changed too.
        InitialIndex = 0;
        _currentIndex = 0;
    }
    SetScrollPosition(AccumulatedEndBefore(_currentIndex));
    // A repeated load may find cells of the previous data alive; they are released before the new
    // range is shown.
    HideAllCells();
    ShowVisibleRange();
    if (Pagination) {
        Pagination->Init(count, _currentIndex, {this, &UIScrollRectExtensionBase::ScrollToPreviousCell},
                         {this, &UIScrollRectExtensionBase::ScrollToNextCell},
                         {this, &UIScrollRectExtensionBase::ScrollToCell});
    }
}

// Takes each record's size from its template and stores the running end along the axis, from
// beginIndex on. Earlier records are left alone, as a change cannot move what lies before it. With
// a start padding of 10, spacing of 10 and three cells of 100 the ends are 120, 230 and 330: the
// last record has no spacing after it.
void UIScrollRectExtensionBase::SetDataValues(int beginIndex) {
    const int count = RecordCount();
    if (!LayoutGroup() || beginIndex >= count) {
        return;
    }
    float offset = beginIndex == 0 ? _defaultStartPadding : AccumulatedEndBefore(beginIndex);
    for (int index = beginIndex; index < count; ++index) {
        const Ref<VelderEntity> prefab = PrefabOf(index);
        if (!prefab) {
            continue;
        }
        UIScrollRectCellData& record = RecordAt(index);
        record.Size = RectTransform::Of(prefab)->Size();
        offset += record.Size[Axis()];
        if (index != count - 1) {
            offset += Spacing();
        }
        record.AccumulatedSize = Axis() == 1 ? Vector2{0, offset} : Vector2{offset, 0};
    }
}

// Room after the last cell, so that it can be scrolled to where the mode wants it. In paging mode
// a view of 300 and a last cell of 100 give 150 + 50 = 200. With ends at 120, 230 and 330 the
// content is then 530 long, and its furthest scroll position, 530 - 300 = 230, is the start of the
// last cell. AtStart reaches the same by adding 300 - 100 to the group's own end padding.
int UIScrollRectExtensionBase::EndPadding() const {
    const int count = RecordCount();
    const float lastSize = count > 0 ? SizeOf(count - 1) : 0;
    if (CenterOnCell && count > 0) {
        return Truncate(ViewSize() * 0.5f + lastSize * 0.5f);
    }
    int padding = Truncate(GroupEndPadding());
    if (count > 0 && LastCellPosition == ShowLastCellPosition::AtStart) {
        padding += Truncate(ViewSize()) - Truncate(lastSize);
    }
    return padding;
}

// Start padding, cells, the gaps between them and end padding. Padding of 10, three cells of 100,
// spacing of 10 and an end padding of 20 make 10 + 300 + 20 + 20 = 350.
float UIScrollRectExtensionBase::GetContentPanelSize() const {
    const int count = RecordCount();
    float cells = 0;
    for (int index = 0; index < count; ++index) {
        cells += SizeOf(index);
    }
    // No records have no spacing between them either.
    return _defaultStartPadding + cells + Spacing() * static_cast<float>(std::max(count - 1, 0)) +
           static_cast<float>(EndPadding());
}

void UIScrollRectExtensionBase::UpdateContentSize() {
    if (!LayoutGroup() || !_content) {
        return;
    }
    const float size = GetContentPanelSize();
    if (size != ContentSize()) {
        _content->SetSizeWithCurrentAnchors(Axis(), size);
    }
}

// Expects the record to be in the source already. Measures and content size are renewed first,
// because the rebuild computes its range from them.
void UIScrollRectExtensionBase::OnRecordAdded(int index) {
    SetDataValues(index);
    UpdateContentSize();
    if (Pagination) {
        Pagination->Reload(RecordCount(), _currentIndex);
    }
    // Put first, the record moves every other one on by one: the live cells are keyed anew.
    if (index == 0 && _visibleRange.count > 0) {
        // Live cells 0, 1 and 2 become 1, 2 and 3. The rebuild below releases them by these keys,
        // so CellVisibilityChange reports the indices that the records have now.
        std::map<int, Ref<UIViewController>> shifted;
        for (const auto& [key, cell] : _visibleCells) {
            shifted.emplace(key + 1, cell);
        }
        _visibleCells = std::move(shifted);
        ++_visibleRange.from;
    }
    RebuildVisibleCells();
    ReloadVisibleCells();
}

// Expects the record to be gone from the source, with index its former position. Keys and range
// are corrected at once, while the content size and the rebuild wait in whenGone until a live cell
// has finished shrinking.
void UIScrollRectExtensionBase::OnRecordRemoved(int index) {
    SetDataValues(index);
    if (Pagination) {
        Pagination->Reload(RecordCount(), _currentIndex);
    }
    Ref<UIViewController> removed;
    // Taken out of the map before the release, so that a rebuild during the animation cannot
    // release the same cell a second time.
    if (const auto found = _visibleCells.find(index); found != _visibleCells.end()) {
        removed = found->second;
        _visibleCells.erase(found);
    }
    // The records after it move back by one, and so do their live cells.
    std::map<int, Ref<UIViewController>> shifted;
    // With cells 3, 4 and 5 alive and record 4 removed, cell 3 keeps its key and cell 5 becomes 4.
    for (const auto& [key, cell] : _visibleCells) {
        shifted.emplace(key > index ? key - 1 : key, cell);
    }
    _visibleCells = std::move(shifted);
    // A record within the range shortens it, and from stays even if it was the first, since the
    // next record moves into its place. One before the range only shifts it.
    if (_visibleRange.Contains(index)) {
        --_visibleRange.count;
    } else if (index < _visibleRange.from) {
        --_visibleRange.from;
    }
    const auto whenGone = [this] {
        UpdateContentSize();
        RebuildVisibleCells();
        ReloadVisibleCells();
    };
    if (removed) {
        // The index is reported as hidden when the animation starts, not when it ends.
        ReleaseCell(removed, true, {this, whenGone});
        CellVisibilityChange.Raise(index, false);
    } else {
        whenGone();
    }
}

// Fills the live cells again from their records. Cells are matched by the UID of the record they
// show, not by key, and the loop ends early if the range reaches past the records.
void UIScrollRectExtensionBase::ReloadVisibleCells() {
    for (int index = _visibleRange.from;
         index < Base::RangeExtensions::RelativeCount(_visibleRange.from, _visibleRange.count); ++index) {
        if (index >= RecordCount()) {
            break;
        }
        const int uid = RecordAt(index).UID;
        for (const auto& [key, cell] : _visibleCells) {
            if (CellUID(cell) == uid) {
                FillCell(cell, index);
                break;
            }
        }
    }
}

// The visible range

int UIScrollRectExtensionBase::FindIndexOfElementAtPosition(float position, int startIndex, int endIndex) const {
    while (startIndex < endIndex) {
        const int mid = (startIndex + endIndex) / 2;
        if (position < RecordAt(mid).AccumulatedSize[Axis()]) {
            endIndex = mid;
        } else {
            startIndex = mid + 1;
        }
    }
    return startIndex;
}

// The records at both edges of the view, widened by BoundsDelta on each side. With ends at 120,
// 230 and 330, a view of 150, a position of 125 and no delta, the search finds 1 for 125 and 2 for
// 275, so the range is {1, 2}.
UIScrollRectExtensionBase::Range UIScrollRectExtensionBase::CalculateCurrentVisibleRange() const {
    const int count = RecordCount();
    if (count == 0 || !LayoutGroup()) {
        return {};
    }
    const float position = ScrollPosition();
    const int from = FindIndexOfElementAtPosition(position - static_cast<float>(BoundsDelta), 0, count - 1);
    const int to = FindIndexOfElementAtPosition(position + ViewSize() + static_cast<float>(BoundsDelta), 0, count - 1);
    return {from, to - from + 1};
}

void UIScrollRectExtensionBase::UpdatePaddingElements() {
    float padding = 0;
    if (_visibleRange.from > 0) {
        // Takes the place of the cells before the range, so the first live cell lies where it
        // would with all of them present. If the range starts at 2 and the ends are 120 and 230,
        // the padding is 230.
        padding = AccumulatedEndBefore(_visibleRange.from);
    } else if (_currentIndex == 0) {
        padding = _defaultStartPadding;
    }
    if (CenterOnCell && _currentIndex < RecordCount()) {
        // Centres the page in the view: with a view of 300 and a cell of 100 the cells move on by
        // 150 - 50 = 100.
        padding += ViewSize() * 0.5f - SizeOf(_currentIndex) * 0.5f;
    }
    SetStartPadding(Truncate(padding));
}

void UIScrollRectExtensionBase::UpdateScrollState() {
    if (!ScrollRect) {
        return;
    }
    // Content that just fits does not scroll either. The remembered flags keep a direction that
    // the layout does not use from being switched on.
    const bool scrolls = ContentSize() > ViewSize();
    ScrollRect->horizontal = scrolls && _scrollsHorizontally;
    ScrollRect->vertical = scrolls && _scrollsVertically;
}

void UIScrollRectExtensionBase::ShowVisibleRange() {
    _visibleRange = CalculateCurrentVisibleRange();
    for (int index = _visibleRange.from; index < _visibleRange.from + _visibleRange.count; ++index) {
        ShowCell(index, true);
    }
    UpdatePaddingElements();
    UpdateScrollState();
}

void UIScrollRectExtensionBase::RebuildVisibleCells() {
    _refreshNeeded = false;
    HideAllCells();
    ShowVisibleRange();
}

// Moves the live range to the current scroll position, reusing the cells that stay in it. From 2
// to 5 going to 4 to 7, it hides 2 and 3, keeps 4 and 5, and shows 6 and 7.
void UIScrollRectExtensionBase::RefreshVisibleCells(bool reload) {
    // Cleared first, so a scroll event raised by the work below asks for another refresh instead
    // of being lost.
    _refreshNeeded = false;
    const Range next = CalculateCurrentVisibleRange();
    if (next != _visibleRange) {
        // A copy, because hiding a cell changes _visibleRange while the loops still need the old
        // bounds.
        const Range old = _visibleRange;
        // With nothing alive on one side there is nothing to keep either.
        if (old.count == 0 || next.count == 0 || old.Last() < next.from || next.Last() < old.from) {
            RebuildVisibleCells();
            return;
        }
        for (int hidden = old.from; hidden < next.from; ++hidden) {
            HideFirstCell();
        }
        for (int hidden = next.Last(); hidden < old.Last(); ++hidden) {
            HideLastCell();
        }
        // Counts down because each cell is put in front of the others: from 5 to 3, cell 4 goes
        // first and then 3, which leaves 3, 4, 5.
        for (int index = old.from - 1; index >= next.from; --index) {
            ShowCell(index, false);
        }
        for (int index = old.Last() + 1; index <= next.Last(); ++index) {
            ShowCell(index, true);
        }
        _visibleRange = next;
        UpdatePaddingElements();
        UpdateScrollState();
    }
    if (reload) {
        ReloadVisibleCells();
    }
}

// Cells

Ref<UIViewController> UIScrollRectExtensionBase::CellAt(int index) const {
    const auto found = _visibleCells.find(index);
    return found != _visibleCells.end() ? found->second : nullptr;
}

void UIScrollRectExtensionBase::ShowCell(int index, bool insertAtEnd) {
    const Ref<VelderEntity> prefab = PrefabOf(index);
    if (!prefab || !_content) {
        return;
    }
    const Ref<VelderEntity> instance = UsePooling ? VelderObjectPool::Spawn(prefab) : Instantiate(prefab);
    const Ref<UIViewController> cell = instance ? CellOf(instance) : nullptr;
    if (!cell) {
        if (instance) {
            VelderObjectPool::Recycle(instance);
        }
        return;
    }
    // One index holds one cell; a cell already there is released before its entry is replaced.
    if (const Ref<UIViewController> earlier = CellAt(index)) {
        ReleaseCell(earlier, false, nullptr);
    }
    _visibleCells[index] = cell;
    FillCell(cell, index);
    const Ref<Transform> transform = instance->GetTransform();
    transform->SetParent(_content, false);
    Base::TransformExtension::ResetLocalTransform(transform);
    // The layout group places its children in sibling order, so this decides on which side of the
    // live cells the new one appears.
    if (insertAtEnd) {
        transform->SetAsLastSibling();
    } else {
        transform->SetAsFirstSibling();
    }
    CellVisibilityChange.Raise(index, true);
}

// Meant for the first or the last live cell, since the range can only shrink at its ends. From {3,
// 4}, hiding 3 gives {4, 3} and hiding 6 gives {3, 3}.
void UIScrollRectExtensionBase::HideCell(int index, bool animate, Callback<> callback) {
    const int last = _visibleRange.Last();
    const auto found = _visibleCells.find(index);
    if (found == _visibleCells.end()) {
        return;
    }
    const Ref<UIViewController> cell = found->second;
    _visibleCells.erase(found);
    ReleaseCell(cell, animate, std::move(callback));
    --_visibleRange.count;
    if (index != last) {
        ++_visibleRange.from;
    }
    CellVisibilityChange.Raise(index, false);
}

void UIScrollRectExtensionBase::HideAllCells() {
    // The map is emptied before the first event goes out, so a listener that looks for live cells
    // finds none.
    const std::map<int, Ref<UIViewController>> cells = std::exchange(_visibleCells, {});
    for (const auto& [index, cell] : cells) {
        ReleaseCell(cell, false, nullptr);
        CellVisibilityChange.Raise(index, false);
    }
    _visibleRange = {};
}

// The callback belongs to the animated path; an immediate release or a null cell does not run it.
void UIScrollRectExtensionBase::ReleaseCell(const Ref<UIViewController>& cell, bool animate, Callback<> callback) {
    if (!cell) {
        return;
    }
    const Ref<RectTransform> rect = RectTransform::Of(cell->Entity());
    if (!animate) {
        FinishCell(cell, Vector2::Zero, Vector3::Zero, nullptr);
        return;
    }
    // Kept from before the animation, so that FinishCell can give them back to a pooled instance,
    // which will be used again.
    const Vector2 pivot = rect->Pivot();
    const Vector3 scale = rect->LocalScale();
    Tweens::KillAllOf(rect);
    // The pivot on the left edge makes the cell shrink towards that side; only its width is scaled
    // down.
    rect->SetPivot({0, 0.5f});
    Tweens::Scale(rect, {0, 1, 1}, RemoveAnimationTime)->OnComplete({this, [this, cell, pivot, scale, callback] {
                                                                         FinishCell(cell, pivot, scale, callback);
                                                                     }});
}

void UIScrollRectExtensionBase::FinishCell(const Ref<UIViewController>& cell, Vector2 pivot, Vector3 scale,
                                           Callback<> callback) {
    const Ref<VelderEntity> entity = cell->Entity();
    if (UsePooling) {
        VelderObjectPool::Recycle(entity, true);
        const Ref<RectTransform> rect = RectTransform::Of(entity);
        rect->SetPivot(pivot);
        rect->SetLocalScale(scale);
    } else {
        Base::VelderEntityExtension::DestroyAnyway(entity);
    }
    callback();
}

// Scrolling

void UIScrollRectExtensionBase::ScrollToCell(int index) {
    if (index < 0 || index >= RecordCount()) {
        return;
    }
    // Outside paging mode _currentIndex stays as it is and only the content moves.
    if (CenterOnCell && index != _currentIndex) {
        _currentIndex = index;
        if (Pagination) {
            Pagination->SetSelectedButton(index);
        }
    }
    ScrollToPosition(AccumulatedEndBefore(index));
}

void UIScrollRectExtensionBase::ScrollToFinalPosition() {
    const int count = RecordCount();
    if (count == 0) {
        return;
    }
    if (CenterOnCell) {
        if (Pagination) {
            Pagination->SetSelectedButton(count - 1);
        }
        ScrollToCell(count - 1);
    } else if (LastCellPosition == ShowLastCellPosition::AtEnd) {
        // Lines up the content's end with the view's: content of 350 in a view of 200 scrolls to
        // 150.
        ScrollToPosition(ContentSize() - ViewSize());
    } else {
        ScrollToCell(count - 1);
    }
}

void UIScrollRectExtensionBase::ScrollToPosition(float finalPosition, bool animate) {
    // Ends the earlier scroll, so that two of them never pull at the content together.
    StopScrolling();
    _scrollRoutine = StartRoutine(ScrollRoutine(finalPosition, animate));
}

Routine UIScrollRectExtensionBase::ScrollRoutine(float finalPosition, bool animate) {
    if (!animate) {
        SetScrollPosition(finalPosition);
        // Set by hand, so the cells are refreshed even if the jump raises no scroll event.
        _refreshNeeded = true;
        co_return;
    }
    // The animation works on the anchored position, so the target follows the sign rule of
    // SetScrollPosition.
    const Vector2 target = Axis() == 1 ? Vector2{0, finalPosition} : Vector2{-finalPosition, 0};
    _scrollAnimation =
        Make<AnchoredPositionAnimation>(ScrollAnimationTime, target, ScrollAnimationEaseType, ScrollAnimationCurve);
    _scrollAnimation->Load(_content->Entity());
    const Routine steps = _scrollAnimation->Animate();
    while (steps.MoveNext()) {
        co_yield nullptr;
    }
}

void UIScrollRectExtensionBase::StopScrolling() {
    if (ScrollRect) {
        ScrollRect->StopMovement();
    }
    Canvas::ForceUpdateCanvases();
    if (_scrollRoutine) {
        StopRoutine(_scrollRoutine);
        _scrollRoutine = nullptr;
    }
    // The animated scroll goes on in a tween after its routine has ended.
    if (_content) {
        Tweens::KillAllOf(_content);
    }
    if (DisableDragWhileScrollingAnimation && ScrollRect) {
        // Both directions stay off until UpdateScrollState runs again, which happens when the
        // visible range is rebuilt or changes.
        ScrollRect->horizontal = false;
        ScrollRect->vertical = false;
    }
}

// The caller makes sure that the step stays within the records. Since _currentIndex is changed
// here, ScrollToCell sees no new page and leaves the page bar alone, so it is set here.
void UIScrollRectExtensionBase::ScrollToClosestCell(ScrollDirection direction) {
    _currentIndex += static_cast<int>(direction);
    // The page bar follows the drag too.
    if (Pagination) {
        Pagination->SetSelectedButton(_currentIndex);
    }
    ScrollToCell(_currentIndex);
}

void UIScrollRectExtensionBase::OnBeginDrag(PointerEventData&) {
    _dragStartPosition = ScrollPosition();
}

void UIScrollRectExtensionBase::OnDrag(PointerEventData&) {
    if (DisableDragWhileScrollingAnimation) {
        StopScrolling();
    }
}

void UIScrollRectExtensionBase::OnEndDrag(PointerEventData&) {
    if (!CenterOnCell) {
        return;
    }
    const float delta = ScrollPosition() - _dragStartPosition;
    // A drag turns one page at most, however long it is. With DeltaDragCell at 50, dragging from
    // 230 to 290 goes to the next page, while stopping at 250 returns to the current one. So does
    // a long drag past the first or last page, which falls through to the end.
    if (std::abs(delta) >= DeltaDragCell) {
        if (delta < 0 && _currentIndex != 0) {
            ScrollToClosestCell(ScrollDirection::LeftOrTop);
            return;
        }
        if (delta >= 0 && _currentIndex != RecordCount() - 1) {
            ScrollToClosestCell(ScrollDirection::RightOrBottom);
            return;
        }
    }
    ScrollToCurrentCell();
}

} // namespace Tessaro::GUIControl
