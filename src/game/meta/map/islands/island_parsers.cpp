/*
 * Reads the configured islands with their objects and the core islands, and reads and writes which
 * core islands the player has unlocked. Missing configuration data gives an empty model rather
 * than null, so callers can go through the result at once. Optional texts go through one helper,
 * which makes a missing key and an empty text the same case.
 */
#include "game/meta/map/islands/island_parsers.h"

#include "engine/core/exception.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/islands/islands_type_model.h"
#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

/// The text of a key, empty when it is missing.
std::string Text(const AttrDic& row, std::string_view key) {
    return row.ContainsKey(key) ? row.GetValue(key)->ToString() : std::string();
}

Ref<IslandObjectTypeModel> ParseObject(const AttrDic& row) {
    const auto object = Make<IslandObjectTypeModel>();
    object->Id = Text(row, "id");
    object->Name = Text(row, "name");
    const std::string overwrite = Text(row, "overwrite");
    // A non-empty "overwrite" takes the place of "position" altogether; the two are not added.
    object->Position = ParseUtils::ParseVector3(overwrite.empty() ? Text(row, "position") : overwrite);
    // Without a colour the model keeps its default, and so does the scale below when it is missing
    // or empty.
    if (const std::string color = Text(row, "color"); !color.empty()) {
        object->Color = ParseUtils::ParseColor(color);
    }
    if (row.ContainsKey("scale") && !Text(row, "scale").empty()) {
        object->UniformScale = row.GetValue("scale")->ToFloat();
    }
    // Visible unless the row says otherwise: a missing "invisible" counts as false.
    object->IsVisible = !(row.ContainsKey("invisible") && row.GetValue("invisible")->ToBool());
    object->ParentName = Text(row, "parent");
    return object;
}

} // namespace

Ref<IslandTypeModel> IslandTypeModelParser::Parse(const Ref<Attr>& data) {
    const auto island = Make<IslandTypeModel>();
    if (!data) {
        return island;
    }
    for (const Ref<Attr>& row : data->AsList()) {
        // The order of the rows is kept, and spawning depends on it, as parents have to stand
        // before their children.
        island->Elements.push_back(ParseObject(*row->AsDic()));
    }
    return island;
}

Ref<IslandsTypeModel> IslandsTypeModelParser::Parse(const Ref<Attr>& data) {
    IslandsTypeModel::Table islands;
    if (data) {
        IslandTypeModelParser rows;
        for (const auto& [key, node] : data->AsDic()) {
            const Ref<IslandTypeModel> island = rows.Parse(node);
            // The island's id is the key in the dictionary; the list of objects beneath it does
            // not carry it.
            island->SetIslandId(key);
            islands.Set(key, island);
        }
    }
    return Make<IslandsTypeModel>(std::move(islands));
}

Ref<IslandsCoreTypeModel> IslandsCoreTypeModelParser::Parse(const Ref<Attr>& data) {
    IslandsCoreTypeModel::Table islands;
    if (data) {
        for (const Ref<Attr>& node : data->AsList()) {
            const AttrDic& row = *node->AsDic();
            const auto island = Make<IslandCoreTypeModel>();
            // The id, "dragons_required" and "egg_reward_id" are read without the fallback for
            // missing keys, so each row must have them.
            island->Id = row.GetValue("id")->ToInt();
            island->AssetKey = Text(row, "asset_key");
            island->NameTID = Text(row, "name");
            island->NameCoreTID = Text(row, "name_core");
            island->Elements = ParseUtils::ParseElements(Text(row, "element"));
            island->RootPos = ParseUtils::ParseVector3(Text(row, "root_position"));
            island->RequiredDragons = row.GetValue("dragons_required")->ToInt();
            island->UnlockEggId = row.GetValue("egg_reward_id")->ToInt();
            // Checked before `Set`, so that a second row with the same id stops the reading
            // instead of passing unnoticed.
            if (islands.Contains(island->Id)) {
                throw ArgumentException("The core island " + std::to_string(island->Id) + " is configured twice");
            }
            islands.Set(island->Id, island);
        }
    }
    return Make<IslandsCoreTypeModel>(std::move(islands));
}

// Refills the held model and returns it. Anything other than a list, null included, means that no
// island is unlocked.
Ref<IslandsCoreModel> IslandsCoreModelParser::Parse(const Ref<Attr>& data) {
    _model->Init(data && data->IsList() ? ParseUtils::ParseIntAttrList(data->AsList()) : std::vector<int>());
    return _model;
}

// Writes the plain list of ids that `Parse` takes back.
Ref<Attr> IslandsCoreModelParser::Serialize(const Ref<IslandsCoreModel>& model) {
    return Make<AttrList>(model->UnlockedIslands);
}
