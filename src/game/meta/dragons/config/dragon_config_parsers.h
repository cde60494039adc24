/*
 * Declares the parsers that build the dragon config, in two layers. The parsers of single rows
 * hold the column keys as constants and return one model for one dictionary. The parsers of whole
 * tables run a row parser over a tab and return the table that the game queries. Both layers share
 * the ModelParser interface, so each has one Parse that takes attribute data and returns a new
 * model.
 */
#pragma once

#include "game/meta/dragons/config/attempts_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/config/elements_type_model.h"
#include "game/meta/dragons/config/food_requirements_type_model.h"
#include "game/meta/dragons/config/gold_productions_type_model.h"
#include "game/meta/model/parsing/model_parser.h"

// These read the sheet "dragons_v3". A missing key reads as 0 or empty; a repeated key or an unknown element fails
// the parse.

class DragonTypeModelParser final : public ModelParser<DragonTypeModel> {
public:
    // The text of these constants has to match the sheet's column names exactly, because a key
    // that does not match reads as 0 or empty and raises no error. The constant's own name may
    // differ freely from its text.
    static constexpr const char* AttrKeyId = "id";
    static constexpr const char* AttrKeyElements = "elements";
    static constexpr const char* AttrKeyBreedingTime = "breeding_time";
    static constexpr const char* AttrKeyHatchingTime = "hatching_time";
    static constexpr const char* AttrKeyAttemptsMin = "attempts_min";
    static constexpr const char* AttrKeyAttemptsMax = "attemptHs_max";
    static constexpr const char* AttrKeyAssetName = "asset_name";
    static constexpr const char* AttrKeyDragonDesc = "dragon_desc";
    static constexpr const char* AttrKeyDragonName = "dragon_name";
    // Holds an asset name despite standing among the dragon's texts; it fills AssetNamePortrait.
    static constexpr const char* AttrKeyDragonPortraitName = "asset_name_portrait";
    static constexpr const char* AttrKeyDragonMapPosition = "map_position";
    static constexpr const char* AttrKeyDragonMapRotation = "map_rotation";
    static constexpr const char* AttrKeyDragonMapScale = "map_scale";
    static constexpr const char* AttrKeyDuplicatedCoins = "duplicate_coins";
    static constexpr const char* AttrKeyAssetNameEgg = "asset_name_egg";
    // The one column here that may hold a list, a single id or nothing.
    static constexpr const char* AttrKeySemidurableReceivingEgg = "semidurable_receiving_egg";
    static constexpr const char* AttrKeyParentRequirement = "parents_level_req";
    // Holds the name of a set in the gold table, as the food key below does for the food table.
    // The numbers themselves stand in those tables.
    static constexpr const char* AttrKeyGoldProduction = "gold_production";
    static constexpr const char* AttrKeyFoodRequirement = "food_req";
    static constexpr const char* AttrKeyChipsNumber = "chips_number";

    // Expects the dictionary of a single row, not a tab.
    Velder::Ref<DragonTypeModel> Parse(const AttrRef& data) override;
};

class ElementTypeModelParser final : public ModelParser<ElementTypeModel> {
public:
    static constexpr const char* AttrKeyElementName = "element_name";
    static constexpr const char* AttrKeyElementIconName = "icon_name";

    Velder::Ref<ElementTypeModel> Parse(const AttrRef& data) override;
};

class AttemptTypeModelParser final : public ModelParser<AttemptTypeModel> {
public:
    static constexpr const char* AttrKeyDragonsOwned = "dragons_owned";
    static constexpr const char* AttrKeyAttemptsToNew = "attempts_to_new";

    Velder::Ref<AttemptTypeModel> Parse(const AttrRef& data) override;
};

// A row stands for one level of one set. Its id is just the row's own key and says nothing about
// the set or the level.
class FoodRequirementTypeModelParser final : public ModelParser<FoodRequirementTypeModel> {
public:
    static constexpr const char* AttrKeyId = "id";
    static constexpr const char* AttrKeySet = "set";
    static constexpr const char* AttrKeyLevel = "level";
    static constexpr const char* AttrKeyFoodPerStep = "food_per_step";

    Velder::Ref<FoodRequirementTypeModel> Parse(const AttrRef& data) override;
};

class GoldProductionTypeModelParser final : public ModelParser<GoldProductionTypeModel> {
public:
    static constexpr const char* AttrKeyId = "id";
    static constexpr const char* AttrKeySet = "set";
    static constexpr const char* AttrKeyLevel = "level";
    static constexpr const char* AttrKeyGoldPerHour = "gold_per_hour";

    Velder::Ref<GoldProductionTypeModel> Parse(const AttrRef& data) override;
};

/// Takes the whole sheet, since each map variant has its own tab. The other four take their tab.
class DragonsTypeModelParser final : public ModelParser<DragonsTypeModel> {
public:
    // Expects a dictionary of tabs, from which it takes the one named below.
    Velder::Ref<DragonsTypeModel> Parse(const AttrRef& data) override;

    // A plain member and not a constant like the keys, so that a caller can choose the tab of
    // another map variant. It has to be set before Parse.
    std::string DragonsTabName = "dragons_core";
};

// The table is keyed by the element itself, so an element may have one row at most.
class ElementsTypeModelParser final : public ModelParser<ElementsTypeModel> {
public:
    Velder::Ref<ElementsTypeModel> Parse(const AttrRef& data) override;
};

class AttemptsTypeModelParser final : public ModelParser<AttemptsTypeModel> {
public:
    Velder::Ref<AttemptsTypeModel> Parse(const AttrRef& data) override;
};

class FoodRequirementsTypeModelParser final : public ModelParser<FoodRequirementsTypeModel> {
public:
    Velder::Ref<FoodRequirementsTypeModel> Parse(const AttrRef& data) override;
};

class GoldProductionsTypeModelParser final : public ModelParser<GoldProductionsTypeModel> {
public:
    Velder::Ref<GoldProductionsTypeModel> Parse(const AttrRef& data) override;
};
