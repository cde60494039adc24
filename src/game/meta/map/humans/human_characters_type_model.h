#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"

#include <string>

/// One configured figure of the story.
class HumanCharacterTypeModel final : public Velder::Object {
public:
    /// The last part of `AssetName`, which is also the name of its view.
    std::string Asset() const { return AssetName.substr(AssetName.find_last_of("/\\") + 1); }

    int Id = 0;
    /// The resource path of its template.
    std::string AssetName;
    std::string AssetNamePortrait;
    std::string CharacterName;
    std::string Description;
    Velder::Vector3 MapPosition;
    /// Euler angles.
    Velder::Vector3 MapRotation;
    Velder::Vector3 MapScale;
    bool FromStart = false;
};

/// The configured figures by id.
class HumanCharactersTypeModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    using Table = Velder::OrderedMap<int, Velder::Ref<HumanCharacterTypeModel>>;

    explicit HumanCharactersTypeModel(Table humanCharacters) : _humanCharacters(std::move(humanCharacters)) {}

    int Count() const { return static_cast<int>(_humanCharacters.size()); }
    Velder::Ref<HumanCharacterTypeModel> GetHumanCharacterById(int id) const { return _humanCharacters.GetOr(id); }
    /// By the whole path.
    Velder::Ref<HumanCharacterTypeModel> GetHumanCharacterByAsset(const std::string& asset) const;
    auto begin() const { return _humanCharacters.begin(); }
    auto end() const { return _humanCharacters.end(); }
    void Dispose() override { _humanCharacters.Clear(); }

private:
    Table _humanCharacters;
};
