/*
 * Keeps the player's figures in a table by id and finds or adds them from configured rows. `Init`
 * comes first, as it hands over the table and the configuration that the starting figures are
 * taken from.
 */
#include "game/meta/map/humans/human_characters_model.h"

using namespace Velder;

void HumanCharacterModel::SetTransform(Vector3 position, Vector3 rotation) {
    Position = position;
    Rotation = rotation;
}

// Goes through the rows one by one, and the first match wins.
Ref<HumanCharacterTypeModel> HumanCharactersTypeModel::GetHumanCharacterByAsset(const std::string& asset) const {
    for (const auto& [id, row] : _humanCharacters) {
        if (row->AssetName == asset) {
            return row;
        }
    }
    return nullptr;
}

Ref<HumanCharactersModel> HumanCharactersModel::Init(Weak<ConfigModel> config, Table humanCharacters,
                                                     Ref<HumanCharactersTypeModel> humanCharactersConfig) {
    _config = std::move(config);
    HumanCharacters = std::move(humanCharacters);
    _humanCharactersConfig = std::move(humanCharactersConfig);
    return Ref<HumanCharactersModel>(this);
}

// Compares with `Asset()`, so a figure whose path is "a/b/guard" is found by "guard" and not by
// the whole path.
Ref<HumanCharacterModel> HumanCharactersModel::GetHumanCharacterByAsset(const std::string& asset) const {
    for (const auto& [id, character] : HumanCharacters) {
        if (character->TypeModel->Asset() == asset) {
            return character;
        }
    }
    return nullptr;
}

// A present figure keeps its position; a new one starts where its configured row puts it.
Ref<HumanCharacterModel> HumanCharactersModel::ObtainHumanCharacterModel(const Ref<HumanCharacterTypeModel>& type) {
    if (const Ref<HumanCharacterModel> present = GetHumanCharacterById(type->Id)) {
        return present;
    }
    return Add(type);
}

// Does nothing without a configuration. Meant for a table that does not yet hold the starting
// figures.
void HumanCharactersModel::SetInitialHumanCharactersModel() {
    if (!_humanCharactersConfig) {
        return;
    }
    for (const auto& [id, type] : *_humanCharactersConfig) {
        if (type->FromStart) {
            Add(type);
        }
    }
}

// Copies the configured place, so moving the figure later leaves the row unchanged.
Ref<HumanCharacterModel> HumanCharactersModel::Add(const Ref<HumanCharacterTypeModel>& type) {
    auto character = Make<HumanCharacterModel>(type, type->MapPosition, type->MapRotation);
    HumanCharacters.Add(type->Id, character);
    return character;
}
