/*
 * Publishes the list's settings to the engine's type description under string names, so that a
 * template can carry their values. Nothing here acts on the settings; the classes derived from
 * this one read them.
 */
#include "framework/ui/lists/ui_scroll_rect_extension_inspector.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/layout/box_layout_group.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "framework/ui/lists/ui_scroll_rect_pagination.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void UIScrollRectExtensionInspector::Describe(TypeBuilder<UIScrollRectExtensionInspector>& type) {
    type.Field("UsePooling", &UIScrollRectExtensionInspector::UsePooling);
    type.Field("CenterOnCell", &UIScrollRectExtensionInspector::CenterOnCell);
    type.Field("UseNavigationButtons", &UIScrollRectExtensionInspector::UseNavigationButtons);
    type.Field("UsePaginationButtons", &UIScrollRectExtensionInspector::UsePaginationButtons);
    type.Field("DisableDragWhileScrollingAnimation",
               &UIScrollRectExtensionInspector::DisableDragWhileScrollingAnimation);
    // An enum whose numbers are fixed in the header: 0 rests the last cell at the start of the
    // view, 1 at its end.
    type.Field("LastCellPosition", &UIScrollRectExtensionInspector::LastCellPosition);
    type.Field("ScrollRect", &UIScrollRectExtensionInspector::ScrollRect);
    // One of the three groups is expected. If several are set the vertical one wins, because the
    // list takes axis 1 whenever it is present; a grid alone gives axis 0.
    type.Field("VerticalLayoutGroup", &UIScrollRectExtensionInspector::VerticalLayoutGroup);
    type.Field("HorizontalLayoutGroup", &UIScrollRectExtensionInspector::HorizontalLayoutGroup);
    type.Field("GridLayoutGroup", &UIScrollRectExtensionInspector::GridLayoutGroup);
    type.Field("LoadingGroup", &UIScrollRectExtensionInspector::LoadingGroup);
    // Order matters: records pick their template by position, so moving an entry changes the cell
    // of each record that points at it.
    type.Field("BasePrefabs", &UIScrollRectExtensionInspector::BasePrefabs);
    type.Field("BoundsDelta", &UIScrollRectExtensionInspector::BoundsDelta);
    type.Field("InitialIndex", &UIScrollRectExtensionInspector::InitialIndex);
    type.Field("ScrollAnimationTime", &UIScrollRectExtensionInspector::ScrollAnimationTime);
    type.Field("ScrollAnimationEaseType", &UIScrollRectExtensionInspector::ScrollAnimationEaseType);
    type.Field("ScrollAnimationCurve", &UIScrollRectExtensionInspector::ScrollAnimationCurve);
    type.Field("DeltaDragCell", &UIScrollRectExtensionInspector::DeltaDragCell);
    type.Field("Pagination", &UIScrollRectExtensionInspector::Pagination);
    type.Field("MainCanvas", &UIScrollRectExtensionInspector::MainCanvas);
}
VELDER_REGISTER(UIScrollRectExtensionInspector);

} // namespace Tessaro::GUIControl
