#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "game/meta/map/humans/human_characters_type_model.h"

#include <string>

class ConfigModel;

/// A figure on the player's map, where the last cutscene left it.
class HumanCharacterModel final : public Velder::Object {
public:
    HumanCharacterModel(Velder::Ref<HumanCharacterTypeModel> type, Velder::Vector3 position, Velder::Vector3 rotation)
        : Position(position), Rotation(rotation), TypeModel(std::move(type)) {}

    int Id() const { return TypeModel->Id; }
    void SetTransform(Velder::Vector3 position, Velder::Vector3 rotation);

    Velder::Vector3 Position;
    /// Euler angles.
    Velder::Vector3 Rotation;
    const Velder::Ref<HumanCharacterTypeModel> TypeModel;
};

/// The figures on the player's map.
class HumanCharactersModel final : public Velder::Object {
public:
    using Table = Velder::OrderedMap<int, Velder::Ref<HumanCharacterModel>>;

    Velder::Ref<HumanCharactersModel> Init(Velder::Weak<ConfigModel> config, Table humanCharacters,
                                           Velder::Ref<HumanCharactersTypeModel> humanCharactersConfig);
    int Count() const { return static_cast<int>(HumanCharacters.size()); }
    Velder::Ref<HumanCharacterModel> GetHumanCharacterById(int id) const { return HumanCharacters.GetOr(id); }
    /// By the last part of the path.
    Velder::Ref<HumanCharacterModel> GetHumanCharacterByAsset(const std::string& asset) const;
    /// One that is there already stays as it is.
    Velder::Ref<HumanCharacterModel> ObtainHumanCharacterModel(const Velder::Ref<HumanCharacterTypeModel>& type);
    /// Adds those that are there from the start, and throws when one of them is present.
    void SetInitialHumanCharactersModel();

    Table HumanCharacters;

private:
    Velder::Ref<HumanCharacterModel> Add(const Velder::Ref<HumanCharacterTypeModel>& type);

    Velder::Weak<ConfigModel> _config;
    Velder::Ref<HumanCharactersTypeModel> _humanCharactersConfig;
};
