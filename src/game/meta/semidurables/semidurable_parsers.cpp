/*
 * Turns configuration rows into kinds of timed item, and the player's saved entries into held
 * items and back. The order matters: the globals have to be added before the kinds are parsed,
 * since the cap is read from them, and the kinds have to be in the configuration before the
 * player's entries, which refer to them by id. The collection parser refills the one model it was
 * given and returns it, so whoever shares that model sees the new items.
 */
#include "game/meta/semidurables/semidurable_parsers.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<Attr> SemidurableItemTypeModelParser::GetGlobal(const ConfigGlobals& globals, const std::string& name) {
    return globals.GetOr(name);
}

Ref<SemidurableItemTypeModel> SemidurableItemTypeModelParser::Parse(const Ref<Attr>& row,
                                                                    const ConfigGlobals& globals) {
    const Ref<AttrDic> values = row->AsDic();
    const auto kind = Make<SemidurableItemTypeModel>();
    kind->IdSemidurableItem = values->GetValue("id_item")->ToInt();
    kind->SemidurableKey = values->GetValue("resource_key")->ToString();
    kind->CooldownSemidurable = values->GetValue("cooldown_item")->ToLong();
    kind->ItemAction = static_cast<float>(values->GetValue("item_action")->ToLong());
    const Ref<Attr> cap = GetGlobal(globals, "MAX_CAP_SEMIDURABLE");
    // Without a cap the value is 0, which leaves no room for extensions: a grant to a running item
    // then adds nothing, while a first grant still gives its full time.
    kind->MaxCapCooldown = (cap ? cap : Attr::Invalid())->AsValue()->ToLong();
    return kind;
}

Ref<SemidurableItemCollectionTypeModel> SemidurableItemCollectionTypeModelParser::Parse(const Ref<Attr>& data) {
    SemidurableItemCollectionTypeModel::Table kinds;
    for (const Ref<Attr>& row : data->AsDic()->Get("semi_durable_items")->AsList()) {
        const Ref<SemidurableItemTypeModel> kind = SemidurableItemTypeModelParser::Parse(row, _globals);
        if (!kinds.Contains(kind->IdSemidurableItem)) {
            kinds.Add(kind->IdSemidurableItem, kind);
        }
    }
    return Make<SemidurableItemCollectionTypeModel>(std::move(kinds));
}

Ref<SemidurableItemModel> SemidurableItemModelParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> entry = data->AsDic();
    const Ref<SemidurableItemCollectionTypeModel> kinds = _config->SemidurableItemCollectionTypeModel;
    // The configuration may not hold any kinds yet; every entry is then dropped like one of an
    // unknown kind.
    const Ref<SemidurableItemTypeModel> kind =
        kinds ? kinds->GetSemidurableItemById(entry->GetValue("id")->ToInt()) : nullptr;
    // The end is taken as saved, even when it has passed. Such an item is loaded as held and
    // leaves at the next update of the manager, which also raises the finished event.
    return kind ? Make<SemidurableItemModel>(kind, entry->GetValue("timestamp")->ToLong()) : nullptr;
}

Ref<Attr> SemidurableItemModelParser::Serialize(const Ref<SemidurableItemModel>& item) {
    // Only the id and the end are stored. Key, grant length and cap come from the configuration at
    // the next load, so changes there also reach items already held.
    return AttrDic::Of({{"timestamp", item->TimestampFinish}, {"id", item->SemiDurableItemId()}});
}

Ref<SemidurableItemCollectionModel> SemidurableItemCollectionModelParser::Parse(const Ref<Attr>& data) {
    _model->SemidurableItemsConfig = _config->SemidurableItemCollectionTypeModel;
    // Items left from an earlier parse would otherwise win over the new entries, as the check
    // below keeps the first of each resource.
    _model->SemidurableItems.Clear();
    for (const Ref<Attr>& entry : data->AsList()) {
        const Ref<SemidurableItemModel> item = _items->Parse(entry);
        if (item && !_model->IsSemidurableItemActive(item->SemidurableItemKey())) {
            _model->SemidurableItems.Add(item->SemidurableItemKey(), item);
        }
    }
    return _model;
}

Ref<Attr> SemidurableItemCollectionModelParser::Serialize(const Ref<SemidurableItemCollectionModel>& model) {
    const auto list = Make<AttrList>();
    for (const auto& [key, item] : model->SemidurableItems) {
        // The map's key is not written, since parsing gets it back from the kind.
        list->Add(_items->Serialize(item));
    }
    return list;
}
