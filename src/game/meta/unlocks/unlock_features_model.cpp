/*
 * Keeps the announced features as a plain list, searched from the front and readable by position.
 */
#include "game/meta/unlocks/unlock_features_model.h"

#include <algorithm>

// Appends without looking for a duplicate; the manager asks `IsFeatureUnlocked` first.
void UnlockFeaturesModel::UnlockFeature(FeatureUnlockType feature) {
    _featuresUnlocked.push_back(feature);
}

bool UnlockFeaturesModel::IsFeatureUnlocked(FeatureUnlockType feature) const {
    return std::ranges::find(_featuresUnlocked, feature) != _featuresUnlocked.end();
}

FeatureUnlockType UnlockFeaturesModel::GetFeatureUnlockedById(int featureUnlockedId) const {
    // With two features, 0 and 1 find one, -1 and 2 give `NONE`.
    return featureUnlockedId >= 0 && featureUnlockedId < Count() ? _featuresUnlocked[featureUnlockedId]
                                                                 : FeatureUnlockType::NONE;
}
