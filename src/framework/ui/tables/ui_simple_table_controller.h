#pragma once

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/tables/ui_table_base_controller.h"

namespace Tessaro::GUIControl {

/// A table of rows of one size, all shown by one cell template: T is the cell class, R the row data.
template <class T, class R>
class UISimpleTableController : public UITableBaseController<R> {
public:
    using Table = UITableBaseController<R>;

    static void Describe(Velder::TypeBuilder<UISimpleTableController>& type) {
        type.Field("_cellPrefab", &UISimpleTableController::_cellPrefab);
    }

    /// Starts again from the top with these rows.
    void UpdateTableData(std::vector<R> cellsData) {
        if (_cellPrefab) {
            _elementSize = Velder::RectTransform::Of(_cellPrefab->Entity())->Size();
        }
        _cellsData = std::move(cellsData);
        this->ResetScrollPosition();
        this->ReloadData();
    }

    std::vector<Velder::Ref<T>> VisibleCells() const {
        std::vector<Velder::Ref<T>> cells;
        for (const auto& [index, cell] : this->VisibleCellsWithIndex()) {
            cells.push_back(cell.template As<T>());
        }
        return cells;
    }

    const std::vector<R>& CellsData() const { return _cellsData; }

    int GetNumberOfElementsForTableView(const Velder::Ref<Table>&) override {
        return static_cast<int>(_cellsData.size());
    }

    Velder::Vector2 GetSizeForElement(const Velder::Ref<Table>&, int) override { return _elementSize; }

    Velder::Ref<UITableBaseCellController<R>> GetCellForIndexInTableView(const Velder::Ref<Table>&,
                                                                         int index) override {
        Velder::Ref<T> cell;
        if (_cellPrefab) {
            cell = this->GetReusableCell(_cellPrefab->ReuseIdentifier()).template As<T>();
            if (!cell) {
                // Numbers are never reused, so every instance has a name of its own.
                cell = Velder::Instantiate(_cellPrefab);
                cell->Entity()->SetName(_cellPrefab->Name() + std::to_string(++_numInstancesCreated));
            }
        }
        if (cell) {
            cell->UpdateData(_cellsData.at(index));
        }
        return cell;
    }

protected:
    Velder::Ref<T> _cellPrefab;
    Velder::Vector2 _elementSize;
    std::vector<R> _cellsData;
    int _numInstancesCreated = 0;
};

} // namespace Tessaro::GUIControl
