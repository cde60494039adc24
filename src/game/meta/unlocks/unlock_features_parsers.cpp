/*
 * Turns the configured rows into a table by feature, and the player's saved feature names into the
 * announced list and back. Names that match no feature are dropped on both paths, by way of `NONE`
 * for rows and with a warning for saved names. The player's parser refills the model it was
 * constructed with and returns that same one.
 */
#include "game/meta/unlocks/unlock_features_parsers.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<UnlockFeatureTypeModel> UnlockFeatureTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto unlock = Make<UnlockFeatureTypeModel>();
    unlock->FeatureUnlock =
        ParseEnum<FeatureUnlockType>(row->GetValue(AttrKeyNameFeature)->ToString()).value_or(FeatureUnlockType::NONE);
    unlock->LevelMission = row->GetValue(AttrKeyMissionLevelCompleted)->ToInt();
    return unlock;
}

Ref<UnlockFeaturesTypeModel> UnlockFeaturesTypeModelParser::Parse(const AttrRef& data) {
    UnlockFeaturesTypeModel::Table unlocks;
    UnlockFeatureTypeModelParser rowParser;
    for (const auto& node : data->AsList()) {
        const Ref<UnlockFeatureTypeModel> unlock = rowParser.Parse(node);
        // Two unknown rows would otherwise meet under the key `NONE`, and a repeated key throws.
        if (unlock->FeatureUnlock != FeatureUnlockType::NONE) {
            unlocks.Add(unlock->FeatureUnlock, unlock);
        }
    }
    return Make<UnlockFeaturesTypeModel>(std::move(unlocks));
}

Ref<UnlockFeaturesModel> UnlockFeaturesModelParser::Parse(const AttrRef& data) {
    std::vector<FeatureUnlockType> features;
    for (const auto& node : data->AsDic()->Get(AttrKeyUnlockedFeatures)->AsList()) {
        const std::string name = node->AsValue()->ToString();
        // A feature that this version does not know must not cost the player the rest of the state.
        if (const auto feature = ParseEnum<FeatureUnlockType>(name, true)) {
            features.push_back(*feature);
        } else {
            Debug::LogWarning(Format("Unknown unlocked feature '{0}' is skipped", name));
        }
    }
    // Set only once every name is read, so an exception on the way leaves the earlier list whole.
    _unlockFeatures->Init(std::move(features));
    return _unlockFeatures;
}

Ref<Attr> UnlockFeaturesModelParser::Serialize(const Ref<UnlockFeaturesModel>& unlockFeatures) {
    auto names = Make<AttrList>();
    for (int index = 0; index < unlockFeatures->Count(); ++index) {
        // A list of `HATCHING`, `NONE` and `NEWS` is written as two names, in the order of
        // announcement.
        if (const FeatureUnlockType feature = unlockFeatures->GetFeatureUnlockedById(index);
            feature != FeatureUnlockType::NONE) {
            // Written by name, as `Parse` reads it, so that reordering the enum does not change
            // what a save means.
            names->AddValue(EnumName(feature));
        }
    }
    auto data = Make<AttrDic>();
    data->Set(AttrKeyUnlockedFeatures, names);
    return data;
}
