/*
 * Backs the two scrolling lists of the breeding screen: the dragons that can be chosen as a parent
 * on one side, and the children that a chosen pair can have. Both work the same way: models are
 * written into Params().Data, the list is told how many items there are, and cells are then made
 * and filled from that data by index. The parent list builds its models from the player's dragons
 * and marks the chosen one a frame later. The result list is handed its types by the caller and
 * shows them only while the breeding slot is empty. Data and item count have to change together,
 * because the cells look up their model by index.
 */
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/routine.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_potential_results.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_view.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;
using VelderEntityUtils::SetActive;
using Side = ScreenControllerBreedingView::SidePosition;

VELDER_REGISTER(ScrollViewBreedingView);
VELDER_REGISTER(ScrollViewBreedingPotentialResults);

namespace {

const char* SideName(Side side) {
    return side == Side::LEFT ? "LEFT" : "RIGHT";
}

} // namespace

void ScrollViewBreedingView::Describe(TypeBuilder<ScrollViewBreedingView>& type) {
    type.Field("_sidePosition", &ScrollViewBreedingView::_sidePosition);
    type.Field("_containerSelectDragon", &ScrollViewBreedingView::_containerSelectDragon);
    type.Field("_containerDragonSelected", &ScrollViewBreedingView::_containerDragonSelected);
    type.Field("_emptyPlace", &ScrollViewBreedingView::_emptyPlace);
    type.Field("InitialFocus", &ScrollViewBreedingView::InitialFocus);
}

// The manager is held weakly, so a reference that has lapsed is simply resolved again. The result
// can still be null, and callers check for that.
Ref<PlayerManager> ScrollViewBreedingView::Players() {
    Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager) {
        playerManager = Services::Resolve<PlayerManager>({}, nullptr);
        _playerManager = playerManager;
    }
    return playerManager;
}

void ScrollViewBreedingView::ResetScrollViewSelected(const Ref<TutorialManager>& tutorialManager) {
    // A missing tutorial manager counts as no tutorial running, so the prompt shows.
    const bool prompting = !(tutorialManager && tutorialManager->IsTutorialStarted());
    SetActive(_containerSelectDragon, prompting);
    SetActive(_emptyPlace, prompting);
    SetActive(_containerDragonSelected, false);
}

void ScrollViewBreedingView::SelectedDragonScrollView() {
    SetActive(_containerSelectDragon, false);
    SetActive(_emptyPlace, false);
    SetActive(_containerDragonSelected, true);
}

// Prepares the list and its data but does not tell the list its item count; Start does that, and
// runs both of these steps again.
void ScrollViewBreedingView::InitScrollView() {
    Init();
    RefreshData();
}

void ScrollViewBreedingView::Start() {
    RecyclingList::Start();
    Init();
    RefreshData();
    // The count comes from the data just rebuilt, and the scroll comes after it, since a position
    // only means something once the items are known.
    ResetItems(static_cast<int>(Params().Data.size()));
    ScrollTo(InitialFocus);
    // A proposed parent is brought into view by its cell's first showing; one further down than the list shows at
    // first would never show, so the list goes to it here.
    if (_isFromDragonRequired) {
        StartRoutine(RefreshSelection());
    }
}

// Rebuilds all models from the player's dragons. With no player or map the data stays empty rather
// than keeping old entries.
void ScrollViewBreedingView::RefreshData() {
    std::vector<BreedingCellItemModel>& models = Params().Data;
    models.clear();
    const Ref<PlayerManager> playerManager = Players();
    const Ref<MapManager> map = playerManager ? playerManager->MapManager : nullptr;
    if (!map || !map->DragonsModel) {
        return;
    }
    const Ref<ConfigModel> config = playerManager->ConfigModel;
    for (const auto& [id, dragon] : map->DragonsModel->Dragons) {
        const Ref<DragonTypeModel> type = dragon ? dragon->TypeModel : nullptr;
        // With the limit at 3, types with one or two elements are listed, and those with three or
        // more are left out.
        if (!type || static_cast<int>(type->Elements.size()) >= SterileDragonNumberElements) {
            continue;
        }
        // Ids above 0 are real choices. The scroll is requested only if the chosen dragon is in
        // the list, so a choice that was filtered out above never asks for one.
        if (_dragonSelected > 0 && _dragonSelected == type->Id) {
            _isFromDragonRequired = true;
        }
        BreedingCellItemModel model;
        model.DragonTypeModel = type;
        model.Elements = config ? config->Elements : nullptr;
        model.DragonOwned = map->IsDragonObtained(type->Id);
        model.SelectedAtTheBeginning = _dragonSelected == type->Id;
        model.IsAnyDragonSelected = _dragonSelected > 0;
        model.SidePosition = _sidePosition;
        models.push_back(std::move(model));
    }
}

void ScrollViewBreedingView::DragonSelected(int dragonId) {
    _dragonSelected = dragonId;
    // A hidden list (a breeding runs) marks its cells when it starts again, from the selection kept here.
    if (Entity()->IsActiveInHierarchy()) {
        StartRoutine(RefreshSelection());
    }
}

Routine ScrollViewBreedingView::RefreshSelection() {
    // The selection is read after the wait, so when two choices fall in the same frame both
    // routines mark the later one.
    co_yield NextFrame{};
    int focus = -1;
    std::vector<BreedingCellItemModel>& models = Params().Data;
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        BreedingCellItemModel& model = models[i];
        // The type is used without a check. RefreshData adds no model without one, and models
        // passed to SetItems or AddItemsAt must carry one too.
        const bool selected = model.DragonTypeModel->Id == _dragonSelected;
        // Clearing the flag makes the scroll happen once per request. A later tap on a visible
        // cell then marks it without moving the list under the player's finger.
        if (selected && _isFromDragonRequired && focus < 0) {
            _isFromDragonRequired = false;
            focus = i;
        }
        model.SelectedDragon = selected;
        model.IsAnyDragonSelected = true;
    }
    Refresh();
    if (focus >= 0) {
        ScrollTo(focus);
    }
}

void ScrollViewBreedingView::AddItemsAt(int index, const std::vector<BreedingCellItemModel>& models) {
    std::vector<BreedingCellItemModel>& data = Params().Data;
    // An index out of range lands on the nearest end: with 5 items, 9 becomes 5 and appends, and
    // -2 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(data.size()));
    data.insert(data.begin() + index, models.begin(), models.end());
    InsertItems(index, static_cast<int>(models.size()));
}

void ScrollViewBreedingView::RemoveItemFrom(int index, int count) {
    std::vector<BreedingCellItemModel>& data = Params().Data;
    index = std::clamp(index, 0, static_cast<int>(data.size()));
    // The index has to be clamped first, because it limits the count. With 5 items, index 3 and
    // count 10, only 2 are removed; a negative count removes none.
    count = std::clamp(count, 0, static_cast<int>(data.size()) - index);
    data.erase(data.begin() + index, data.begin() + index + count);
    RemoveItems(index, count);
}

void ScrollViewBreedingView::SetItems(std::vector<BreedingCellItemModel> models) {
    Params().Data = std::move(models);
    // The size is read from the stored data, as the parameter has been moved from by now.
    ResetItems(static_cast<int>(Params().Data.size()));
}

Ref<BreedingCellItem> ScrollViewBreedingView::CreateViewsHolder(int itemIndex) {
    const Ref<BreedingCellItem> holder = Make<BreedingCellItem>();
    // Cells get the delegate once, when they are made, so OnDragonSelected has to be set before
    // the list creates its cells.
    holder->OnDragonSelected = OnDragonSelected;
    InitViewsHolder(holder, itemIndex);
    if (holder->root && Params().itemTemplate) {
        // A template named "Cell" gives "Cell_3_LEFT" for item 3 on the left. The number is the
        // item the cell was made for; it is not renamed when it later shows another.
        holder->root->Entity()->SetName(Params().itemTemplate->Entity()->Name() + "_" + std::to_string(itemIndex) +
                                        "_" + SideName(_sidePosition));
    }
    return holder;
}

void ScrollViewBreedingView::UpdateViewsHolder(BreedingCellItem& holder) {
    std::vector<BreedingCellItemModel>& data = Params().Data;
    // RefreshData can shrink the data before the list learns the new count, so a cell may briefly
    // hold an index past the end. Such a cell keeps what it shows.
    if (holder.Cell && holder.itemIndex >= 0 && holder.itemIndex < static_cast<int>(data.size())) {
        holder.Cell->UpdateView(data[holder.itemIndex]);
    }
}

void ScrollViewBreedingPotentialResults::InitData(const Ref<PlayerManager>& playerManager) {
    _playerManager = playerManager;
    Init();
}

void ScrollViewBreedingPotentialResults::RetrieveDataAndUpdate(int leftDragon, int rightDragon, int count,
                                                               std::vector<Ref<DragonTypeModel>> results) {
    const Ref<PlayerManager> playerManager = _playerManager;
    if (!playerManager || !playerManager->BreedingManager || !playerManager->BreedingManager->IsBreedingEmpty()) {
        return;
    }
    // Six results with a count of 4 leave the first four; a count of 9 leaves all six, and a
    // negative one leaves none.
    results.resize(std::clamp(count, 0, static_cast<int>(results.size())));
    // The list may be hidden while the screen sets itself up, so the routine runs on the services' object.
    Services::Instance()->StartRoutine(ShowResults(leftDragon, rightDragon, std::move(results)));
}

// The arguments are taken by value because the routine goes on after its caller has returned.
Routine ScrollViewBreedingPotentialResults::ShowResults(int leftDragon, int rightDragon,
                                                        std::vector<Ref<DragonTypeModel>> results) {
    // The routine runs on another object and does not end with this list, so members may be
    // touched after the wait only once this weak reference has proved the list is still there.
    const Weak<ScrollViewBreedingPotentialResults> self(this);
    co_yield NextFrame{};
    if (!self) {
        co_return;
    }
    const Ref<PlayerManager> playerManager = _playerManager;
    std::vector<BreedingCellResultItemModel>& models = Params().Data;
    models.clear();
    const Ref<MapManager> map = playerManager ? playerManager->MapManager : nullptr;
    const Ref<ConfigModel> config = playerManager ? playerManager->ConfigModel : nullptr;
    const bool showStars = playerManager && !playerManager->IsCoreDragons();
    for (const Ref<DragonTypeModel>& type : results) {
        if (!type) {
            continue;
        }
        BreedingCellResultItemModel model;
        model.DragonTypeModel = type;
        model.Elements = config ? config->Elements : nullptr;
        // Without a map the child counts as not owned and gets no star.
        model.DragonOwned = map && map->IsDragonObtained(type->Id);
        model.NeedToShowStar = showStars && map && map->IsCurrentMissionRequiredByDragon(type->Id);
        model.LeftParentId = leftDragon;
        model.RightParentId = rightDragon;
        models.push_back(std::move(model));
    }
    // The count is taken from the models, since empty types were skipped and the results may be
    // longer.
    ResetItems(static_cast<int>(models.size()));
    Refresh();
    ScrollTo(static_cast<int>(results.size()));
}

Ref<BreedingCellResultItem> ScrollViewBreedingPotentialResults::CreateViewsHolder(int itemIndex) {
    return InitViewsHolder(Make<BreedingCellResultItem>(), itemIndex);
}

void ScrollViewBreedingPotentialResults::UpdateViewsHolder(BreedingCellResultItem& holder) {
    const std::vector<BreedingCellResultItemModel>& data = Params().Data;
    if (holder.Cell && holder.itemIndex >= 0 && holder.itemIndex < static_cast<int>(data.size())) {
        holder.Cell->UpdateView(_playerManager.Get(), data[holder.itemIndex]);
    }
}
