#include "game/meta/dragons/owned/dragons_model_parser.h"

#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/parse_utils.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

Ref<Attr> VectorToAttr(Vector3 vector) {
    return DragonModelParser::ParseAttrList(vector.x, vector.y, vector.z);
}

} // namespace

Ref<Attr> DragonModelParser::ParseAttrList(float x, float y, float z) {
    return ParseUtils::ParseFloatsToAttrList(x, y, z);
}

Ref<DragonModel> DragonModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> record = data->AsDic();
    const Ref<ConfigModel> config = _config;
    const Ref<DragonTypeModel> type =
        config->Dragons ? config->Dragons->GetDragonTypeById(record->GetValue(AttrKeyId)->ToInt()) : nullptr;
    if (!type || type->AssetName.empty()) {
        return nullptr;
    }
    std::string name = record->GetValue(AttrKeyName)->ToString();
    const bool namedByPlayer = !name.empty();
    if (!namedByPlayer) {
        name = ZarnTextUtils::GetDefaultDragonName(type);
    }
    // A record without a place stands where its type stands on the map, as a new dragon does, not at the map's
    // origin, which lies behind the first island's people and under the signs over its nest. A record without a
    // level is at level 1, which the constructor sees to.
    const auto place = [&](const char* key, Vector3 unstored) {
        return record->ContainsKey(key) ? ParseUtils::ParseVector3(record->Get(key)->AsList()) : unstored;
    };
    const Ref<DragonModel> dragon = DragonsModel::NewDragon(
        type, std::move(name), place(AttrKeyPosition, type->MapPosition), place(AttrKeyRotation, type->MapRotation),
        record->GetValue(AttrKeyLevel)->ToInt(), record->GetValue(AttrKeyFeedStep)->ToInt(), *config);
    dragon->NamedByPlayer = namedByPlayer;
    return dragon;
}

Ref<Attr> DragonModelParser::Serialize(const Ref<DragonModel>& dragon) {
    auto record = Make<AttrDic>();
    record->SetValue(AttrKeyId, dragon->TypeModel->Id);
    record->SetValue(AttrKeyLevel, dragon->Level());
    record->SetValue(AttrKeyFeedStep, dragon->FeedStep);
    record->SetValue(AttrKeyName, dragon->NamedByPlayer ? dragon->DragonName : std::string());
    record->Set(AttrKeyPosition, VectorToAttr(dragon->Position));
    record->Set(AttrKeyRotation, VectorToAttr(dragon->Rotation));
    return record;
}

Ref<DragonsModel> DragonsModelParser::Parse(const AttrRef& data) {
    DragonsModel::Table dragons;
    for (const auto& node : data->AsList()) {
        if (const Ref<DragonModel> dragon = _dragonParser.Parse(node)) {
            // A type stored twice keeps its first record.
            if (!dragons.Contains(dragon->Id())) {
                dragons.Add(dragon->Id(), dragon);
            }
        }
    }
    const Ref<ConfigModel> config = _config;
    return _model->Init(std::move(dragons), config->Dragons, _config);
}

Ref<Attr> DragonsModelParser::Serialize(const Ref<DragonsModel>& model) {
    auto list = Make<AttrList>();
    for (const auto& [id, dragon] : model->Dragons) {
        list->Add(_dragonParser.Serialize(dragon));
    }
    return list;
}
