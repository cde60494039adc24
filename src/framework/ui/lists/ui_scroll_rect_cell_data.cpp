/*
 * Numbers records from 1 upwards, leaving 0 for a cell without a record.
 */
#include "framework/ui/lists/ui_scroll_rect_cell_data.h"

namespace Tessaro::GUIControl {

namespace {

int NextUID() {
    static int last = 0;
    return ++last;
}

} // namespace

UIScrollRectCellData::UIScrollRectCellData() : UID(NextUID()) {}

} // namespace Tessaro::GUIControl
