#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {

/// The component on a cell template of a virtualised list: it shows one record at a time.
template <class TCellData>
class UIScrollRectCellItem : public UIViewController {
public:
    /// The shown record's, or 0 before it has one.
    int UID() const { return _data ? _data->UID : 0; }

    /// Ignores a null record.
    void UpdateData(const Velder::Ref<TCellData>& data) {
        if (data) {
            _data = data;
            ShowData();
        }
    }

    virtual void ShowData() = 0;

protected:
    Velder::Ref<TCellData> _data;
    bool _expandable = false;
};

} // namespace Tessaro::GUIControl
