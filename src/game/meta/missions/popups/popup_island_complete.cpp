/*
 * Shows the rewards of a completed island and reports back when the popup closes. Init stores the
 * callback, builds one cell for each reward and then pushes the popup on the UI stack. Continuing
 * and being destroyed both end in Complete, which clears the stored callback before using it, so
 * the two routes together call it at most once.
 */
#include "game/meta/missions/popups/popup_island_complete.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/cells/mission_side_cells.h"
#include "game/meta/missions/model/mission_group_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"

using namespace Velder;
using Tessaro::GUIControl::UIStackController;

void PopupIslandComplete::Describe(TypeBuilder<PopupIslandComplete>& type) {
    type.Field("rewardCellPrefab", &PopupIslandComplete::_rewardCellPrefab);
    // The layout is the parent that receives the reward cells; without it or the prefab,
    // CreateElement adds nothing.
    type.Field("horizontalLayout", &PopupIslandComplete::_horizontalLayout);
    type.Method("OnContinue", &PopupIslandComplete::OnContinue);
}
VELDER_REGISTER(PopupIslandComplete);

void PopupIslandComplete::Init(Weak<PlayerManager> playerManager, Weak<UIStackController> uiStackController,
                               Ref<MissionGroupTypeModel> missionGroup, CompleteCallback onCompleteSuccess) {
    _uiStackController = uiStackController;
    _onCompleteSuccess = std::move(onCompleteSuccess);
    _missionGroup = std::move(missionGroup);
    _playerManager = playerManager;
    const Ref<PlayerManager> hub = playerManager;
    // With no group, no rewards or no player the popup still opens, only without cells.
    if (_missionGroup && _missionGroup->Rewards && hub) {
        ShowRewards(*_missionGroup->Rewards, hub->ConfigModel);
    }
    // Pushed last, after the cells exist and the callback is stored.
    if (const Ref<UIStackController> stack = uiStackController) {
        stack->Push(Ref<UIViewController>(this), true);
    }
}

void PopupIslandComplete::ShowRewards(const ResourcePool& rewards, const Ref<ConfigModel>& config) {
    for (const auto& [key, amount] : rewards) {
        // An unknown resource is passed on as null rather than skipped here, so the cell has to
        // deal with it.
        CreateElement(config, ResourcePool::IsSemidurable(key), config ? config->GetResourceType(key) : nullptr,
                      amount);
    }
}

void PopupIslandComplete::CreateElement(const Ref<ConfigModel>& config, bool isSemidurable,
                                        const Ref<ResourceType>& resource, int amount) {
    if (!_rewardCellPrefab || !_horizontalLayout) {
        return;
    }
    const Ref<VelderEntity> copy = Instantiate(_rewardCellPrefab->Entity());
    copy->SetActive(true);
    // The false asks not to keep the world position, and the reset after it clears any local
    // offset copied from the prefab, leaving placement to the layout.
    copy->GetTransform()->SetParent(_horizontalLayout->GetTransform(), false);
    Tessaro::Base::TransformExtension::ResetLocalTransform(copy->GetTransform());
    const Ref<RewardIslandCompleteCell> cell = copy->GetComponent<RewardIslandCompleteCell>();
    if (isSemidurable) {
        const auto items = config ? config->SemidurableItemCollectionTypeModel : nullptr;
        // For a semidurable, the amount in the pool is an item id and not a quantity: an amount of
        // 7 looks up item 7. For other resources it is the number to show.
        cell->InitSemidurableItem(config, items ? items->GetSemidurableItemById(amount) : nullptr);
    } else {
        cell->InitResource(resource, amount);
    }
}

// Plays the click sound, then closes through the same step as every other way out.
void PopupIslandComplete::OnContinue() {
    if (const Ref<PlayerManager> hub = _playerManager; hub && hub->AudioManager) {
        hub->AudioManager->PlaySound("btn_main");
    }
    Complete();
}

// After OnContinue the callback is already gone, so this second call pays nothing. The same holds
// after OnApplicationQuit, which clears it.
void PopupIslandComplete::OnDestroy() {
    // The back button, or anything else that takes the popup away, pays the reward as continuing does.
    Complete();
    UIViewController::OnDestroy();
}

void PopupIslandComplete::Complete() {
    // The callback moves to a local and the member is cleared before anything else happens.
    // Popping can lead to OnDestroy, which calls Complete again, and that inner call must find no
    // callback.
    const CompleteCallback callback = std::move(_onCompleteSuccess);
    _onCompleteSuccess = nullptr;
    // Leave the stack first, so that what the reward opens comes above what was below.
    if (const Ref<UIStackController> stack = _uiStackController;
        stack && Entity() && stack->Top() && stack->Top()->Controller == this) {
        // Pops only when this popup is on top, so that a view above it is not removed by mistake.
        stack->PopImmediate();
    }
    // Without a mission group there is nothing to report, so the callback is dropped.
    if (callback && _missionGroup) {
        callback(_missionGroup);
    }
}
