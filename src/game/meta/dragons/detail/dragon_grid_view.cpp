/*
 * Builds one row for each configured dragon and binds the rows to the grid's recycled cells.
 * InitDragons stores the sources, a refresh rebuilds the list in Params().Data from them, and
 * UpdateViewsHolder fills a cell from the row at its index. The methods share that list, so each
 * change to it ends in ResetItems, which gives the grid the new row count.
 */
#include "game/meta/dragons/detail/dragon_grid_view.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/config_model.h"

#include "engine/scene/velder_entity.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/model/config_model.h"
#include <algorithm>

using namespace Velder;
using Tessaro::GUIControl::UIViewController;

VELDER_REGISTER(DragonGridView);

void DragonGridView::InitDragons(const Ref<UIViewController>& missionsPopup, const Ref<ConfigModel>& configModel,
                                 const Ref<PlayerManager>& playerManager, const Ref<DragonsModel>& dragons,
                                 const Ref<ElementsTypeModel>& elements,
                                 const Ref<Tessaro::Locale::Localization>& localization) {
    _missionsPopup = missionsPopup;
    _configModel = configModel;
    _playerManager = playerManager;
    _dragons = dragons;
    _elements = elements;
    _localization = localization;
    _dragonsConfig = configModel ? configModel->Dragons : nullptr;
    Init();
}

// If the config and the collection are not set by now, the refresh leaves an empty list.
void DragonGridView::Start() {
    RecyclingGrid::Start();
    RefreshData();
}

void DragonGridView::RefreshData() {
    FetchItemsFromDataSourceAndUpdate(0);
}

void DragonGridView::FetchItemsFromDataSourceAndUpdate(int) {
    Items& data = Params().Data;
    // Cleared even when a source is missing, so a repeated refresh replaces the rows and does not
    // double them.
    data.clear();
    if (_dragonsConfig && _dragons) {
        for (const auto& [id, type] : *_dragonsConfig) {
            const DragonModel::State state = _dragons->GetDragonState(type);
            // Only an owned dragon has a model to look up; for any other the name is made with an
            // empty one.
            const Ref<DragonModel> owned = DragonModel::IsOwned(state) ? _dragons->GetDragonById(type->Id) : nullptr;
            data.push_back({_missionsPopup, type, DragonUIUtils::GetDragonName(owned, type), _elements, state});
        }
    }
    OnDataRetrieved();
}

void DragonGridView::AddItemsAt(int index, const Items& models) {
    Items& data = Params().Data;
    // An index out of range is moved to the nearest end: with 5 rows, 9 appends and -2 inserts at
    // the front.
    const auto at = data.begin() + std::clamp(index, 0, static_cast<int>(data.size()));
    data.insert(at, models.begin(), models.end());
    ResetItems(static_cast<int>(data.size()));
}

void DragonGridView::RemoveItemFrom(int index, int count) {
    Items& data = Params().Data;
    const int first = std::clamp(index, 0, static_cast<int>(data.size()));
    // The end is held between the start and the size. With 5 rows, index 3 and count 4 give 3 to
    // 5, so two rows go; a negative count removes nothing.
    const int last = std::clamp(first + count, first, static_cast<int>(data.size()));
    data.erase(data.begin() + first, data.begin() + last);
    ResetItems(static_cast<int>(data.size()));
}

void DragonGridView::UpdateViewsHolder(MissionDragonCellItem& newOrRecycled) {
    const Items& data = Params().Data;
    // An index outside the list has no row to read, so that cell is left as it was.
    if (newOrRecycled.itemIndex < 0 || newOrRecycled.itemIndex >= static_cast<int>(data.size())) {
        return;
    }
    if (newOrRecycled.root) {
        newOrRecycled.root->Entity()->SetActive(true);
    }
    newOrRecycled.UpdateCellView(_missionsPopup.Get(), _configModel.Get(), _playerManager.Get(),
                                 data[newOrRecycled.itemIndex], _dragons, _elements);
}

void DragonGridView::ScrollToDragon(int dragonTypeId) {
    const Items& data = Params().Data;
    const auto found = std::ranges::find_if(data, [dragonTypeId](const MissionDragonCellItemModel& model) {
        return model.DragonTypeModel && model.DragonTypeModel->Id == dragonTypeId;
    });
    // A row's position in the list is its index in the grid. For a type that is not listed the
    // view stays where it is.
    if (found != data.end()) {
        ScrollTo(static_cast<int>(found - data.begin()));
    }
}
