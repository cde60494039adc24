#pragma once

#include "engine/ui/recycling/recycling_view.h"

namespace Velder {

/// A row or column of recycled cells. `TParams` derives from `RecyclingParams` and `THolder` from `ItemViewsHolder`.
/// A cell is placed when it is bound, and left alone from then on.
template <class TParams, class THolder>
class RecyclingList : public RecyclingView {
public:
    RecyclingList() : RecyclingView(false) {}

    TParams& Params() { return _params; }
    const TParams& Params() const { return _params; }

    /// None when the item is out of sight.
    Ref<THolder> GetItemViewsHolderIfVisible(int itemIndex) const {
        return HolderOfItem(itemIndex).template As<THolder>();
    }
    /// Counts from the first visible cell.
    Ref<THolder> GetItemViewsHolder(int visibleIndex) const {
        return VisibleHolders().at(visibleIndex).template As<THolder>();
    }

protected:
    explicit RecyclingList(bool isGrid) : RecyclingView(isGrid) {}

    /// Makes a holder and passes it through `InitViewsHolder`.
    virtual Ref<THolder> CreateViewsHolder(int itemIndex) = 0;
    /// Shows the item `holder.itemIndex` in a new or recycled holder.
    virtual void UpdateViewsHolder(THolder& holder) = 0;

    Ref<THolder> InitViewsHolder(const Ref<THolder>& holder, int itemIndex) {
        holder->Init(_params.itemTemplate, Content(), itemIndex);
        return holder;
    }

private:
    RecyclingParams& BaseParams() final { return _params; }
    Ref<ItemViewsHolder> CreateHolder(int itemIndex) final { return CreateViewsHolder(itemIndex); }
    void BindHolder(const Ref<ItemViewsHolder>& holder) final { UpdateViewsHolder(static_cast<THolder&>(*holder)); }

    TParams _params;
};

/// Recycled cells in several lanes, which are centred across the view.
template <class TParams, class THolder>
class RecyclingGrid : public RecyclingList<TParams, THolder> {
public:
    RecyclingGrid() : RecyclingList<TParams, THolder>(true) {}

protected:
    Ref<THolder> CreateViewsHolder(int itemIndex) override { return this->InitViewsHolder(Make<THolder>(), itemIndex); }
};

} // namespace Velder
