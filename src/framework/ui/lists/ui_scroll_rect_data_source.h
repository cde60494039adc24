#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Tessaro::GUIControl {

/// Where a virtualised list gets its records.
template <class TCellData>
class UIScrollRectBaseDataSource : public Velder::VelderBehaviour {
public:
    /// Fills `Data`, over as many frames as it takes; no routine when it is filled at once.
    virtual Velder::Routine Load() = 0;
    virtual Velder::Ref<TCellData> CreateCellData() = 0;

    std::vector<Velder::Ref<TCellData>> Data;
};

/// Over a list that its owner hands it.
template <class TCellData>
class UIScrollRectDataSource : public UIScrollRectBaseDataSource<TCellData> {
public:
    void SetData(std::vector<Velder::Ref<TCellData>> data) { this->Data = std::move(data); }

    Velder::Routine Load() override { return {}; }
    Velder::Ref<TCellData> CreateCellData() override { return nullptr; }
};

} // namespace Tessaro::GUIControl
