#pragma once

#include "engine/ui/recycling/recycling_list.h"
#include "game/meta/missions/cells/mission_dragon_cell.h"

class ConfigModel;
class DragonsModel;
class DragonsTypeModel;
class ElementsTypeModel;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIViewController;
}
namespace Tessaro::Locale {
class Localization;
}

/// Lists every configured dragon, owned or not, in a missions popup.
class DragonGridView final : public Velder::RecyclingGrid<MissionDragonCellData, MissionDragonCellItem> {
public:
    using Items = decltype(MissionDragonCellData::Data);

    static void Describe(Velder::TypeBuilder<DragonGridView>& type) {}

    void InitDragons(const Velder::Ref<Tessaro::GUIControl::UIViewController>& missionsPopup,
                     const Velder::Ref<ConfigModel>& configModel, const Velder::Ref<PlayerManager>& playerManager,
                     const Velder::Ref<DragonsModel>& dragons, const Velder::Ref<ElementsTypeModel>& elements,
                     const Velder::Ref<Tessaro::Locale::Localization>& localization);
    void RefreshData();
    /// The count is not used: every configured dragon is listed.
    void RetrieveDataAndUpdate(int count) { FetchItemsFromDataSourceAndUpdate(count); }
    void FetchItemsFromDataSourceAndUpdate(int count);

    void AddItemsAt(int index, const Items& models);
    void RemoveItemFrom(int index, int count);
    /// Appends them.
    void SetItems(const Items& items) { AddItemsAt(static_cast<int>(Params().Data.size()), items); }
    void OnDataRetrieved() { ResetItems(static_cast<int>(Params().Data.size())); }
    /// Brings the row of this dragon type to the top of the view, or as near as the grid can go.
    void ScrollToDragon(int dragonTypeId);

private:
    void Start() override;
    void UpdateViewsHolder(MissionDragonCellItem& newOrRecycled) override;

    Velder::Weak<Tessaro::GUIControl::UIViewController> _missionsPopup;
    Velder::Weak<ConfigModel> _configModel;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Ref<DragonsTypeModel> _dragonsConfig;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Ref<DragonsModel> _dragons;
    Velder::Ref<ElementsTypeModel> _elements;
};
