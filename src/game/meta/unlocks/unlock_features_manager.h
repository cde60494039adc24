#pragma once

#include "engine/core/event.h"
#include "game/meta/unlocks/unlock_features_type_model.h"

class ConfigModel;
class PlayerManager;
class UnlockFeaturesModel;

/// Says which parts of the game the player's missions have opened, and announces each once.
class UnlockFeaturesManager final : public Velder::Object {
public:
    UnlockFeaturesManager(const Velder::Ref<ConfigModel>& config, const Velder::Ref<PlayerManager>& player);

    /// On the core map everything is open.
    bool IsFeatureUnlocked(FeatureUnlockType featureUnlockType) const;
    /// By the missions alone, on either map; false without a row.
    bool IsFeatureUnlocked(const Velder::Ref<UnlockFeatureTypeModel>& unlockFeatureType) const;
    /// Announces what has opened since the last time.
    void UnlockFeatureByMissionLevel();
    /// Forgets the announcements.
    void Reset();

    Velder::Event<FeatureUnlockType> OnUnlockFeature;
    Velder::Event<> OnResetFeatures;

private:
    // Both are read at each call, so that a new parse of the configuration or of the player's state counts at once.
    Velder::Ref<UnlockFeaturesModel> UnlockFeatures() const;
    Velder::Ref<UnlockFeaturesTypeModel> UnlockFeaturesConfig() const;

    Velder::Weak<ConfigModel> _config;
    Velder::Weak<PlayerManager> _player;
};
