#include "game/meta/semidurables/semidurable_parsers.h"

using namespace Velder;
using namespace Tessaro::Attributes;

void SemidurableItemCollectionTypeModelParser::AddGlobals(const ConfigGlobals& globals) {
    _maxCapCooldown = globals.GetOr("MAX_CAP_SEMIDURABLE", Attr::Invalid())->AsValue()->ToLong();
}

Ref<SemidurableItemCollectionTypeModel> SemidurableItemCollectionTypeModelParser::Parse(const Ref<Attr>& data) {
    SemidurableItemCollectionTypeModel::Table kinds;
    for (const Ref<Attr>& item : data->AsDic()->Get("semi_durable_items")->AsList()) {
        const Ref<AttrDic> row = item->AsDic();
        const auto kind = Make<SemidurableItemTypeModel>();
        kind->IdSemidurableItem = row->GetValue("id_item")->ToInt();
        kind->SemidurableKey = row->GetValue("resource_key")->ToString();
        kind->CooldownSemidurable = row->GetValue("cooldown_item")->ToLong();
        kind->ItemAction = static_cast<float>(row->GetValue("item_action")->ToLong());
        kind->MaxCapCooldown = _maxCapCooldown;
        if (!kinds.Contains(kind->IdSemidurableItem)) {
            kinds.Add(kind->IdSemidurableItem, kind);
        }
    }
    return Make<SemidurableItemCollectionTypeModel>(std::move(kinds));
}

Ref<SemidurableItemCollectionModel> SemidurableItemCollectionModelParser::Parse(const Ref<Attr>& data) {
    _model->SemidurableItemsConfig = _config->SemidurableItemCollectionTypeModel;
    _model->SemidurableItems.Clear();
    for (const Ref<Attr>& item : data->AsList()) {
        const Ref<AttrDic> entry = item->AsDic();
        const auto kind = _model->SemidurableItemsConfig->GetSemidurableItemById(entry->GetValue("id")->ToInt());
        if (kind && !_model->IsSemidurableItemActive(kind->SemidurableKey)) {
            _model->SemidurableItems.Add(kind->SemidurableKey,
                                         Make<SemidurableItemModel>(kind, entry->GetValue("timestamp")->ToLong()));
        }
    }
    return _model;
}

Ref<Attr> SemidurableItemCollectionModelParser::Serialize(const Ref<SemidurableItemCollectionModel>& model) {
    const auto list = Make<AttrList>();
    for (const auto& [key, item] : model->SemidurableItems) {
        list->Add(AttrDic::Of({{"timestamp", item->TimestampFinish}, {"id", item->SemiDurableItemId()}}));
    }
    return list;
}
