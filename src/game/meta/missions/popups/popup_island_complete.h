#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

class ConfigModel;
class MissionGroupTypeModel;
class PlayerManager;
class ResourcePool;
class ResourceType;
class RewardIslandCompleteCell;

namespace Tessaro::GUIControl {
class UIStackController;
}

/// Lists a completed island's rewards. However it is closed, it calls back once, and the callback pays them.
class PopupIslandComplete final : public Tessaro::GUIControl::UIViewController {
public:
    using CompleteCallback = Velder::Callback<const Velder::Ref<MissionGroupTypeModel>&>;

    static void Describe(Velder::TypeBuilder<PopupIslandComplete>& type);

    /// Pushes the popup.
    void Init(Velder::Weak<PlayerManager> playerManager,
              Velder::Weak<Tessaro::GUIControl::UIStackController> uiStackController,
              Velder::Ref<MissionGroupTypeModel> missionGroup, CompleteCallback onCompleteSuccess);
    void OnContinue();

private:
    /// The reward then waits in the saved state for the next start.
    void OnApplicationQuit() override { _onCompleteSuccess = nullptr; }
    void OnDestroy() override;

    /// Leaves out what the configuration cannot picture.
    void ShowRewards(const ResourcePool& rewards, const Velder::Ref<ConfigModel>& config);
    void CreateElement(const Velder::Ref<ConfigModel>& config, bool isSemidurable,
                       const Velder::Ref<ResourceType>& resource, int amount);
    void Complete();

    Velder::Ref<RewardIslandCompleteCell> _rewardCellPrefab;
    Velder::Ref<Velder::VelderEntity> _horizontalLayout;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _uiStackController;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Ref<MissionGroupTypeModel> _missionGroup;
    CompleteCallback _onCompleteSuccess;
};
