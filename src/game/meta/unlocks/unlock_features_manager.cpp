/*
 * Works out what is open from the player's completed missions each time it is asked, and stores
 * only which openings have been announced. The configuration gives each feature its mission. The
 * announcing pass compares the two and raises an event for what is newly open, so it has to run
 * after missions change for listeners to hear of it.
 */
#include "game/meta/unlocks/unlock_features_manager.h"

#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/unlocks/unlock_features_model.h"

using namespace Velder;

UnlockFeaturesManager::UnlockFeaturesManager(const Ref<ConfigModel>& config, const Ref<PlayerManager>& player)
    : _config(config), _player(player) {}

Ref<UnlockFeaturesModel> UnlockFeaturesManager::UnlockFeatures() const {
    const Ref<PlayerModel> player = _player->PlayerModel;
    return player->UnlockFeatures;
}

Ref<UnlockFeaturesTypeModel> UnlockFeaturesManager::UnlockFeaturesConfig() const {
    return _config->UnlockFeaturesTypeModel;
}

bool UnlockFeaturesManager::IsFeatureUnlocked(FeatureUnlockType featureUnlockType) const {
    if (_player->IsCoreDragons()) {
        return true;
    }
    const Ref<UnlockFeaturesTypeModel> config = UnlockFeaturesConfig();
    return IsFeatureUnlocked(config ? config->GetUnlockFeatureByType(featureUnlockType) : nullptr);
}

bool UnlockFeaturesManager::IsFeatureUnlocked(const Ref<UnlockFeatureTypeModel>& unlockFeatureType) const {
    if (!unlockFeatureType) {
        return false;
    }
    const Ref<PlayerModel> player = _player->PlayerModel;
    const Ref<MissionModel> mission = player->Missions->GetMissionById(unlockFeatureType->LevelMission);
    // A mission that the lookup does not find leaves its feature locked.
    return mission && mission->Completed();
}

void UnlockFeaturesManager::UnlockFeatureByMissionLevel() {
    const Ref<UnlockFeaturesTypeModel> config = UnlockFeaturesConfig();
    if (!config) {
        return;
    }
    const Ref<UnlockFeaturesModel> announced = UnlockFeatures();
    for (const auto& [feature, row] : *config) {
        // Asked by row, not by type: the core map's shortcut would announce features whose
        // missions are not completed.
        if (IsFeatureUnlocked(row) && !announced->IsFeatureUnlocked(feature)) {
            // Recorded before the event, so that a listener that calls this method again does not
            // raise the same feature twice.
            announced->UnlockFeature(feature);
            OnUnlockFeature.Raise(feature);
        }
    }
}

void UnlockFeaturesManager::Reset() {
    UnlockFeatures()->ResetAllFeatures();
    OnResetFeatures.Raise();
}
