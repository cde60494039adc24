#pragma once

#include "game/meta/model/parsing/model_parser.h"
#include "game/meta/unlocks/unlock_features_model.h"

/// An unknown or empty feature name reads as `NONE`.
class UnlockFeatureTypeModelParser final : public ModelParser<UnlockFeatureTypeModel> {
public:
    static constexpr const char* AttrKeyNameFeature = "name_feature";
    static constexpr const char* AttrKeyMissionLevelCompleted = "mission_level_completed";

    Velder::Ref<UnlockFeatureTypeModel> Parse(const AttrRef& data) override;
};

/// Reads the tab of unlocks, less the rows of unknown features. A feature that repeats throws.
class UnlockFeaturesTypeModelParser final : public ModelParser<UnlockFeaturesTypeModel> {
public:
    Velder::Ref<UnlockFeaturesTypeModel> Parse(const AttrRef& data) override;
};

/// Refills the player's announced features, less unknown ones, and writes them back.
class UnlockFeaturesModelParser final : public TwoWayModelParser<UnlockFeaturesModel> {
public:
    static constexpr const char* AttrKeyUnlockedFeatures = "unlockedFeatures";

    explicit UnlockFeaturesModelParser(Velder::Ref<UnlockFeaturesModel> unlockFeatures)
        : _unlockFeatures(std::move(unlockFeatures)) {}

    Velder::Ref<UnlockFeaturesModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<UnlockFeaturesModel>& unlockFeatures) override;

private:
    Velder::Ref<UnlockFeaturesModel> _unlockFeatures;
};
