#pragma once

#include "game/meta/model/type_table.h"

/// Which mission opens a part of the game.
class UnlockFeatureTypeModel final : public Velder::Object {
public:
    enum class FeatureUnlockType { NONE, HATCHING, BREEDING, NEWS, MISSION_BUTTON, SKIP_MISSIONS };

    FeatureUnlockType FeatureUnlock = FeatureUnlockType::NONE;
    /// A mission's id.
    int LevelMission = 0;
};

using FeatureUnlockType = UnlockFeatureTypeModel::FeatureUnlockType;

/// The configured unlocks by feature.
class UnlockFeaturesTypeModel final : public TypeTable<FeatureUnlockType, UnlockFeatureTypeModel> {
public:
    using TypeTable::TypeTable;

    /// Empty for a feature that no mission opens.
    Velder::Ref<UnlockFeatureTypeModel> GetUnlockFeatureByType(FeatureUnlockType feature) const {
        return _rows.GetOr(feature);
    }
};
