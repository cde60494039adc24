#pragma once

#include "framework/ui/tables/ui_table_base_cell_controller.h"
#include "framework/ui/tables/ui_table_view.h"

namespace Tessaro::GUIControl {

/// A table view that is its own data source over rows of type T: a subclass says how many rows there are, how large
/// each one is and which cell shows it.
template <class T>
class UITableBaseController : public UITableView {
public:
    virtual int GetNumberOfElementsForTableView(const Velder::Ref<UITableBaseController>& tableView) = 0;
    virtual Velder::Vector2 GetSizeForElement(const Velder::Ref<UITableBaseController>& tableView, int index) = 0;
    virtual Velder::Ref<UITableBaseCellController<T>>
    GetCellForIndexInTableView(const Velder::Ref<UITableBaseController>& tableView, int index) = 0;

    /// The row's height in a vertical table, its width otherwise.
    float GetSizeForElementInTableView(const Velder::Ref<UITableBaseController>& tableView, int index) {
        const Velder::Vector2 size = GetSizeForElement(tableView, index);
        return IsVertical() ? size.y : size.x;
    }

protected:
    int ElementCount() override { return GetNumberOfElementsForTableView(this); }
    float ElementSize(int index) override { return GetSizeForElementInTableView(this, index); }
    Velder::Ref<UITableCell> CellForIndex(int index) override { return GetCellForIndexInTableView(this, index); }
};

} // namespace Tessaro::GUIControl
