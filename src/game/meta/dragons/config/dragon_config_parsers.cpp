/*
 * Turns attribute data into config models and gathers them into keyed tables. A row parser reads
 * its data as a dictionary, makes a new model and copies the cells in by key. A table parser hands
 * its data to ParseRows, naming the row parser to use and the member that becomes the table's key.
 * No row is linked to another here: a dragon carries the names of its gold and food sets as text,
 * and the tables are searched by those names later.
 */
#include "game/meta/dragons/config/dragon_config_parsers.h"

#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

/// A list of ids, one id on its own, or nothing.
std::vector<int> ParseIds(const Ref<Attr>& value) {
    // The list test has to come first, because everything after it reads the value as a single
    // scalar.
    if (value->IsList()) {
        return ParseUtils::ParseIntAttrList(value->AsList());
    }
    // An empty cell means no ids, so it must leave before the number conversion below. A cell with
    // 12 gives {12}, an empty one gives {}.
    if (value->AsValue()->ToString().empty()) {
        return {};
    }
    return {value->AsValue()->ToInt()};
}

} // namespace

Ref<DragonTypeModel> DragonTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto dragon = Make<DragonTypeModel>();
    dragon->Id = row->GetValue(AttrKeyId)->ToInt();
    // GetDragonTypeByElements compares this vector as a whole, so the order that comes out of the
    // cell is part of the match.
    dragon->Elements = ParseUtils::ParseElements(row->GetValue(AttrKeyElements)->ToString());
    dragon->BreedingTime = row->GetValue(AttrKeyBreedingTime)->ToInt();
    dragon->HatchingTime = row->GetValue(AttrKeyHatchingTime)->ToInt();
    dragon->DuplicatedCoins = row->GetValue(AttrKeyDuplicatedCoins)->ToInt();
    dragon->ChipsNumber = row->GetValue(AttrKeyChipsNumber)->ToInt();
    dragon->AttemptsMin = row->GetValue(AttrKeyAttemptsMin)->ToInt();
    dragon->AttemptsMax = row->GetValue(AttrKeyAttemptsMax)->ToInt();
    dragon->AssetName = row->GetValue(AttrKeyAssetName)->ToString();
    dragon->AssetNameEgg = row->GetValue(AttrKeyAssetNameEgg)->ToString();
    // Fetched with Get and not GetValue, since the cell may be a list as well as a single value;
    // ParseIds tells the two apart.
    dragon->SemidurableRewardsIds = ParseIds(row->Get(AttrKeySemidurableReceivingEgg));
    dragon->ParentRequirement = row->GetValue(AttrKeyParentRequirement)->ToInt();
    // The name of a set, not an amount. Together with the dragon's level it picks a row of the
    // gold table, and the next line does the same for the food table.
    dragon->GoldProductionSet = row->GetValue(AttrKeyGoldProduction)->ToString();
    dragon->FoodRequirementSet = row->GetValue(AttrKeyFoodRequirement)->ToString();
    dragon->AssetNamePortrait = row->GetValue(AttrKeyDragonPortraitName)->ToString();
    dragon->DragonName = row->GetValue(AttrKeyDragonName)->ToString();
    dragon->Description = row->GetValue(AttrKeyDragonDesc)->ToString();
    dragon->MapPosition = ParseUtils::ParseVector3(row->GetValue(AttrKeyDragonMapPosition)->ToString());
    dragon->MapRotation = ParseUtils::ParseVector3(row->GetValue(AttrKeyDragonMapRotation)->ToString());
    dragon->MapScale = ParseUtils::ParseVector3(row->GetValue(AttrKeyDragonMapScale)->ToString());
    return dragon;
}

Ref<ElementTypeModel> ElementTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto element = Make<ElementTypeModel>();
    // Becomes the key of the element table, so two rows must not name the same element.
    element->Element = ParseUtils::ParseElement(row->GetValue(AttrKeyElementName)->ToString());
    element->IconName = row->GetValue(AttrKeyElementIconName)->ToString();
    return element;
}

Ref<AttemptTypeModel> AttemptTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto attempt = Make<AttemptTypeModel>();
    // Serves as the key of the attempts table as well as a field, which is why the look-up there
    // matches an exact number of dragons.
    attempt->DragonsOwned = row->GetValue(AttrKeyDragonsOwned)->ToInt();
    attempt->Attempts = row->GetValue(AttrKeyAttemptsToNew)->ToInt();
    return attempt;
}

Ref<FoodRequirementTypeModel> FoodRequirementTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto food = Make<FoodRequirementTypeModel>();
    food->Id = row->GetValue(AttrKeyId)->ToInt();
    food->Set = row->GetValue(AttrKeySet)->ToString();
    food->Level = row->GetValue(AttrKeyLevel)->ToInt();
    food->FoodPerStep = row->GetValue(AttrKeyFoodPerStep)->ToInt();
    return food;
}

Ref<GoldProductionTypeModel> GoldProductionTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto gold = Make<GoldProductionTypeModel>();
    gold->Id = row->GetValue(AttrKeyId)->ToInt();
    gold->Set = row->GetValue(AttrKeySet)->ToString();
    gold->Level = row->GetValue(AttrKeyLevel)->ToInt();
    gold->GoldPerHour = row->GetValue(AttrKeyGoldPerHour)->ToInt();
    return gold;
}

// Takes one tab out of the sheet before parsing its rows. DragonsTabName is read during the call,
// so a caller that wants another tab has to set it first.
Ref<DragonsTypeModel> DragonsTypeModelParser::Parse(const AttrRef& data) {
    return Make<DragonsTypeModel>(
        ParseRows<DragonTypeModelParser>(data->AsDic()->Get(DragonsTabName), &DragonTypeModel::Id));
}

Ref<ElementsTypeModel> ElementsTypeModelParser::Parse(const AttrRef& data) {
    return Make<ElementsTypeModel>(ParseRows<ElementTypeModelParser>(data, &ElementTypeModel::Element));
}

Ref<AttemptsTypeModel> AttemptsTypeModelParser::Parse(const AttrRef& data) {
    return Make<AttemptsTypeModel>(ParseRows<AttemptTypeModelParser>(data, &AttemptTypeModel::DragonsOwned));
}

// Keyed by the row's Id, because one set spans several levels and its name alone would repeat. A
// look-up by set and level therefore searches the rows.
Ref<FoodRequirementsTypeModel> FoodRequirementsTypeModelParser::Parse(const AttrRef& data) {
    return Make<FoodRequirementsTypeModel>(
        ParseRows<FoodRequirementTypeModelParser>(data, &FoodRequirementTypeModel::Id));
}

Ref<GoldProductionsTypeModel> GoldProductionsTypeModelParser::Parse(const AttrRef& data) {
    return Make<GoldProductionsTypeModel>(ParseRows<GoldProductionTypeModelParser>(data, &GoldProductionTypeModel::Id));
}
