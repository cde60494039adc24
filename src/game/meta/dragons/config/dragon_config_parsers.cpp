#include "game/meta/dragons/config/dragon_config_parsers.h"

#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

int IntOf(const Ref<AttrDic>& row, const char* key) {
    return row->GetValue(key)->ToInt();
}

std::string TextOf(const Ref<AttrDic>& row, const char* key) {
    return row->GetValue(key)->ToString();
}

/// A list of ids, one id on its own, or nothing.
std::vector<int> ParseIds(const Ref<Attr>& value) {
    if (value->IsList()) {
        return ParseUtils::ParseIntAttrList(value->AsList());
    }
    if (value->AsValue()->ToString().empty()) {
        return {};
    }
    return {value->AsValue()->ToInt()};
}

} // namespace

Ref<DragonTypeModel> DragonTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto dragon = Make<DragonTypeModel>();
    dragon->Id = IntOf(row, AttrKeyId);
    dragon->Elements = ParseUtils::ParseElements(TextOf(row, AttrKeyElements));
    dragon->BreedingTime = IntOf(row, AttrKeyBreedingTime);
    dragon->HatchingTime = IntOf(row, AttrKeyHatchingTime);
    dragon->DuplicatedCoins = IntOf(row, AttrKeyDuplicatedCoins);
    dragon->ChipsNumber = IntOf(row, AttrKeyChipsNumber);
    dragon->AttemptsMin = IntOf(row, AttrKeyAttemptsMin);
    dragon->AttemptsMax = IntOf(row, AttrKeyAttemptsMax);
    dragon->AssetName = TextOf(row, AttrKeyAssetName);
    dragon->AssetNameEgg = TextOf(row, AttrKeyAssetNameEgg);
    dragon->SemidurableRewardsIds = ParseIds(row->Get(AttrKeySemidurableReceivingEgg));
    dragon->ParentRequirement = IntOf(row, AttrKeyParentRequirement);
    dragon->GoldProductionSet = TextOf(row, AttrKeyGoldProduction);
    dragon->FoodRequirementSet = TextOf(row, AttrKeyFoodRequirement);
    dragon->AssetNamePortrait = TextOf(row, AttrKeyDragonPortraitName);
    dragon->DragonName = TextOf(row, AttrKeyDragonName);
    dragon->Description = TextOf(row, AttrKeyDragonDesc);
    dragon->MapPosition = ParseUtils::ParseVector3(TextOf(row, AttrKeyDragonMapPosition));
    dragon->MapRotation = ParseUtils::ParseVector3(TextOf(row, AttrKeyDragonMapRotation));
    dragon->MapScale = ParseUtils::ParseVector3(TextOf(row, AttrKeyDragonMapScale));
    return dragon;
}

Ref<ElementTypeModel> ElementTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto element = Make<ElementTypeModel>();
    element->Element = ParseUtils::ParseElement(TextOf(row, AttrKeyElementName));
    element->IconName = TextOf(row, AttrKeyElementIconName);
    return element;
}

Ref<AttemptTypeModel> AttemptTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto attempt = Make<AttemptTypeModel>();
    attempt->DragonsOwned = IntOf(row, AttrKeyDragonsOwned);
    attempt->Attempts = IntOf(row, AttrKeyAttemptsToNew);
    return attempt;
}

Ref<FoodRequirementTypeModel> FoodRequirementTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto food = Make<FoodRequirementTypeModel>();
    food->Id = IntOf(row, AttrKeyId);
    food->Set = TextOf(row, AttrKeySet);
    food->Level = IntOf(row, AttrKeyLevel);
    food->FoodPerStep = IntOf(row, AttrKeyFoodPerStep);
    return food;
}

Ref<GoldProductionTypeModel> GoldProductionTypeModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto gold = Make<GoldProductionTypeModel>();
    gold->Id = IntOf(row, AttrKeyId);
    gold->Set = TextOf(row, AttrKeySet);
    gold->Level = IntOf(row, AttrKeyLevel);
    gold->GoldPerHour = IntOf(row, AttrKeyGoldPerHour);
    return gold;
}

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

Ref<FoodRequirementsTypeModel> FoodRequirementsTypeModelParser::Parse(const AttrRef& data) {
    return Make<FoodRequirementsTypeModel>(
        ParseRows<FoodRequirementTypeModelParser>(data, &FoodRequirementTypeModel::Id));
}

Ref<GoldProductionsTypeModel> GoldProductionsTypeModelParser::Parse(const AttrRef& data) {
    return Make<GoldProductionsTypeModel>(ParseRows<GoldProductionTypeModelParser>(data, &GoldProductionTypeModel::Id));
}
