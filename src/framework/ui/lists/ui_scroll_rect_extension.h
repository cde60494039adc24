/*
 * Binds the untyped list logic of UIScrollRectExtensionBase to one record type and one cell type.
 * AddData and RemoveData change the vector in DataSource first and then report the index to the
 * base, which measures and lays out from the changed records. The base reaches back through the
 * protected overrides to count, read, load and show them.
 */
#pragma once

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/lists/ui_scroll_rect_cell_data.h"
#include "framework/ui/lists/ui_scroll_rect_cell_item.h"
#include "framework/ui/lists/ui_scroll_rect_data_source.h"
#include "framework/ui/lists/ui_scroll_rect_extension_base.h"

namespace Tessaro::GUIControl {

/// A virtualised list of `TCellData` records shown by `TCell` components on the cell templates.
template <class TCellData, class TCell>
class UIScrollRectExtension : public UIScrollRectExtensionBase {
public:
    static void Describe(Velder::TypeBuilder<UIScrollRectExtension>& type) {
        type.Field("DataSource", &UIScrollRectExtension::DataSource);
    }

    /// Not in paging mode. `moveToEnd` is accepted for callers that pass it, and not read.
    void AddData(const Velder::Ref<TCellData>& data, bool addAtEnd, bool moveToEnd = false) {
        if (!data || CenterOnCell || !DataSource) {
            return;
        }
        std::vector<Velder::Ref<TCellData>>& records = DataSource->Data;
        if (addAtEnd) {
            records.push_back(data);
            OnRecordAdded(static_cast<int>(records.size()) - 1);
        } else {
            records.insert(records.begin(), data);
            OnRecordAdded(0);
        }
    }

    /// With a shrinking animation of its cell; not in paging mode.
    void RemoveData(int index) {
        // RecordCount is 0 without a DataSource, so the range check also covers a missing source.
        if (CenterOnCell || index < 0 || index >= RecordCount()) {
            return;
        }
        // Erased before the call, so OnRecordRemoved gets the old position: the next record, if
        // there is one, already sits at index.
        DataSource->Data.erase(DataSource->Data.begin() + index);
        OnRecordRemoved(index);
    }

    Velder::Ref<UIScrollRectBaseDataSource<TCellData>> DataSource;

protected:
    int RecordCount() const override { return DataSource ? static_cast<int>(DataSource->Data.size()) : 0; }
    UIScrollRectCellData& RecordAt(int index) const override { return *DataSource->Data.at(index); }
    Velder::Routine LoadRecords() override { return DataSource ? DataSource->Load() : Velder::Routine(); }
    Velder::Ref<UIViewController> CellOf(const Velder::Ref<Velder::VelderEntity>& instance) const override {
        return instance->GetComponent<TCell>();
    }
    // The base takes its cells from CellOf, so the cast back to TCell holds.
    int CellUID(const Velder::Ref<UIViewController>& cell) const override { return cell.As<TCell>()->UID(); }
    void FillCell(const Velder::Ref<UIViewController>& cell, int index) override {
        cell.As<TCell>()->UpdateData(DataSource->Data.at(index));
    }
};

} // namespace Tessaro::GUIControl
