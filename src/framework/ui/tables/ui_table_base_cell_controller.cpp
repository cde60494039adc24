/*
 * Names a cell's reuse queue after its runtime class unless a subclass overrides it.
 */
#include "framework/ui/tables/ui_table_base_cell_controller.h"

#include "engine/core/reflection/type.h"

namespace Tessaro::GUIControl {

std::string UITableCell::ReuseIdentifier() const {
    return GetType().Name();
}

} // namespace Tessaro::GUIControl
