#pragma once

#include "engine/core/ordered_map.h"
#include "game/meta/dragons/owned/dragon_model.h"

class ConfigModel;
class DragonsTypeModel;

/// The player's collection: one dragon of each type at most, in the order obtained.
class DragonsModel final : public Velder::Object {
public:
    using Table = Velder::OrderedMap<int, Velder::Ref<DragonModel>>;

    Velder::Ref<DragonsModel> Init(Table dragons, Velder::Ref<DragonsTypeModel> dragonsConfig,
                                   Velder::Weak<ConfigModel> config);

    int Count() const { return static_cast<int>(Dragons.size()); }
    /// These are empty for a dragon that the player does not own.
    Velder::Ref<DragonModel> GetDragonById(int dragonId) const { return Dragons.GetOr(dragonId); }
    Velder::Ref<DragonModel> GetDragonByTypeId(int dragonTypeId) const { return GetDragonById(dragonTypeId); }
    /// By the file name of its model.
    Velder::Ref<DragonModel> GetDragonByAsset(const std::string& asset) const;

    /// A dragon that is owned already keeps its name and level. A new one takes `dragonName`, its kind's name, as one
    /// that is not the player's own.
    Velder::Ref<DragonModel> ObtainDragonModel(const Velder::Ref<DragonTypeModel>& dragonType,
                                               const std::string& dragonName);
    DragonModel::State GetDragonState(const Velder::Ref<DragonTypeModel>& dragonType) const;
    /// The types that no mission holds back, which at present is all of them.
    std::vector<Velder::Ref<DragonTypeModel>> NonBlockedDragons() const;
    void Reset() { Dragons.Clear(); }

    /// A record with the feeding limits that the configuration sets now.
    static Velder::Ref<DragonModel> NewDragon(const Velder::Ref<DragonTypeModel>& type, std::string name,
                                              Velder::Vector3 position, Velder::Vector3 rotation, int level,
                                              int feedStep, const ConfigModel& config);

    /// By type id.
    Table Dragons;

private:
    Velder::Ref<DragonsTypeModel> _dragonsConfig;
    Velder::Weak<ConfigModel> _config;
};
