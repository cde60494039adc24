#pragma once

#include "engine/tween/ease.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Velder {
class Canvas;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class ScrollRect;
class VerticalLayoutGroup;
} // namespace Velder

class UIScrollRectPagination;

namespace Tessaro::GUIControl {

/// The settings of a virtualised list, all set on its template.
class UIScrollRectExtensionInspector : public UIViewController {
public:
    enum class ShowLastCellPosition { AtStart = 0, AtEnd = 1 };
    enum class ScrollDirection { LeftOrTop = -1, RightOrBottom = 1 };

    static void Describe(Velder::TypeBuilder<UIScrollRectExtensionInspector>& type);

    bool UsePooling = true;
    /// Paging: the current cell is centred and drags snap to cells.
    bool CenterOnCell = false;
    bool UseNavigationButtons = false;
    bool UsePaginationButtons = false;
    bool DisableDragWhileScrollingAnimation = false;
    /// Where the last cell can come to rest.
    ShowLastCellPosition LastCellPosition = ShowLastCellPosition::AtEnd;
    /// Its own when not set.
    Velder::Ref<Velder::ScrollRect> ScrollRect;
    /// Found on the content when not set; the one that exists decides the axis.
    Velder::Ref<Velder::VerticalLayoutGroup> VerticalLayoutGroup;
    Velder::Ref<Velder::HorizontalLayoutGroup> HorizontalLayoutGroup;
    Velder::Ref<Velder::GridLayoutGroup> GridLayoutGroup;
    /// Shown while the records load.
    Velder::Ref<Velder::VelderEntity> LoadingGroup;
    /// Indexed by a record's `PrefabIndex`.
    std::vector<Velder::Ref<Velder::VelderEntity>> BasePrefabs;
    /// Pixels beyond the view within which cells stay alive.
    int BoundsDelta = 50;
    int InitialIndex = 0;
    float ScrollAnimationTime = 0.5f;
    Velder::Ease ScrollAnimationEaseType = Velder::Ease::Default;
    /// With keys it takes the place of the ease type.
    Velder::AnimationCurve ScrollAnimationCurve;
    /// Pixels of drag that move a paged list to the neighbouring cell.
    float DeltaDragCell = 50;
    Velder::Ref<UIScrollRectPagination> Pagination;
    /// For drawing aids while editing; the running list does not read it.
    Velder::Ref<Velder::Canvas> MainCanvas;
};

} // namespace Tessaro::GUIControl
