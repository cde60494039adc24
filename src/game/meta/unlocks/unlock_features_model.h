#pragma once

#include "game/meta/unlocks/unlock_features_type_model.h"

/// The features that have been announced to the player, in that order.
class UnlockFeaturesModel final : public Velder::Object {
public:
    void Init(std::vector<FeatureUnlockType> featuresUnlocked) { _featuresUnlocked = std::move(featuresUnlocked); }
    void UnlockFeature(FeatureUnlockType feature);
    void ResetAllFeatures() { _featuresUnlocked.clear(); }

    bool IsFeatureUnlocked(FeatureUnlockType feature) const;
    int Count() const { return static_cast<int>(_featuresUnlocked.size()); }
    /// By position; `NONE` past the end.
    FeatureUnlockType GetFeatureUnlockedById(int featureUnlockedId) const;

private:
    std::vector<FeatureUnlockType> _featuresUnlocked;
};
