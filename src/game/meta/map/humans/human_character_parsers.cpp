/*
 * Turns attribute trees into the configured figures and the player's figures, and writes the
 * player's back. A configured row holds its vectors as text, whereas an entry of the player's
 * holds them as lists of numbers, the same shape that `Serialize` writes. Such an entry carries
 * just an id, a position and a rotation; the rest comes from the configured row with that id. The
 * configuration must therefore be filled before the player's figures are read, or their entries
 * are dropped.
 */
#include "game/meta/map/humans/human_character_parsers.h"

#include "game/meta/map/humans/human_characters_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/parse_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

constexpr const char* AttrKeyId = "id";
constexpr const char* AttrKeyPosition = "position";
constexpr const char* AttrKeyRotation = "rotation";

// For configured rows alone, whose vectors are text; the player's entries go through the list form
// of `ParseVector3` instead.
Vector3 VectorOf(const Ref<AttrDic>& row, const char* key) {
    return ParseUtils::ParseVector3(row->GetValue(key)->ToString());
}

} // namespace

Ref<HumanCharacterTypeModel> HumanCharacterTypeModelParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> row = data->AsDic();
    auto character = Make<HumanCharacterTypeModel>();
    character->Id = row->GetValue(AttrKeyId)->ToInt();
    character->AssetName = row->GetValue("asset_name")->ToString();
    character->AssetNamePortrait = row->GetValue("asset_name_portrait")->ToString();
    character->CharacterName = row->GetValue("character_name")->ToString();
    character->Description = row->GetValue("character_desc")->ToString();
    character->MapPosition = VectorOf(row, "map_position");
    character->MapRotation = VectorOf(row, "map_rotation");
    character->MapScale = VectorOf(row, "map_scale");
    character->FromStart = row->GetValue("from_start")->ToBool();
    return character;
}

Ref<HumanCharactersTypeModel> HumanCharactersTypeModelParser::Parse(const Ref<Attr>& data) {
    HumanCharactersTypeModel::Table rows;
    HumanCharacterTypeModelParser rowParser;
    for (const auto& node : data->AsList()) {
        const Ref<HumanCharacterTypeModel> row = rowParser.Parse(node);
        // `Add` rather than `Set`, since `Add` refuses an id that is in the table already.
        rows.Add(row->Id, row);
    }
    return Make<HumanCharactersTypeModel>(std::move(rows));
}

// Looks up the configured row first and gives null when there is no table or no such id, before
// position and rotation are touched. With no row for id 7, an entry with id 7 reads as null, the
// list parser leaves it out, and the next `Serialize` of that model no longer writes it.
Ref<HumanCharacterModel> HumanCharacterModelParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> entry = data->AsDic();
    const Ref<ConfigModel> config = _config;
    const Ref<HumanCharacterTypeModel> type =
        config->HumanCharacters ? config->HumanCharacters->GetHumanCharacterById(entry->GetValue(AttrKeyId)->ToInt())
                                : nullptr;
    if (!type) {
        return nullptr;
    }
    return Make<HumanCharacterModel>(type, ParseUtils::ParseVector3(entry->Get(AttrKeyPosition)->AsList()),
                                     ParseUtils::ParseVector3(entry->Get(AttrKeyRotation)->AsList()));
}

// Writes what the player's map can change; names, portrait and scale stay with the configuration
// and are found again by id.
Ref<Attr> HumanCharacterModelParser::Serialize(const Ref<HumanCharacterModel>& character) {
    auto entry = Make<AttrDic>();
    entry->SetValue(AttrKeyId, character->Id());
    const Vector3 position = character->Position;
    const Vector3 rotation = character->Rotation;
    entry->Set(AttrKeyPosition, ParseUtils::ParseFloatsToAttrList(position.x, position.y, position.z));
    entry->Set(AttrKeyRotation, ParseUtils::ParseFloatsToAttrList(rotation.x, rotation.y, rotation.z));
    return entry;
}

// Builds the whole table first and then swaps it into the model that the parser holds, so whoever
// shares that model sees the new figures. Nothing of the former table is merged in.
Ref<HumanCharactersModel> HumanCharactersModelParser::Parse(const Ref<Attr>& data) {
    HumanCharactersModel::Table characters;
    for (const auto& node : data->AsList()) {
        if (const Ref<HumanCharacterModel> character = _characterParser.Parse(node)) {
            characters.Set(character->Id(), character);
        }
    }
    const Ref<ConfigModel> config = _config;
    return _model->Init(_config, std::move(characters), config->HumanCharacters);
}

// A model without figures gives an empty list, not null.
Ref<Attr> HumanCharactersModelParser::Serialize(const Ref<HumanCharactersModel>& model) {
    auto list = Make<AttrList>();
    for (const auto& [id, character] : model->HumanCharacters) {
        list->Add(_characterParser.Serialize(character));
    }
    return list;
}
