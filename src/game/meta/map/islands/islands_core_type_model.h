#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"
#include "game/meta/model/element.h"

#include <string>
#include <vector>

/// One configured island of the core map.
class IslandCoreTypeModel final : public Velder::Object {
public:
    int Id = 0;
    /// The resource path of its template.
    std::string AssetKey;
    std::string NameTID;
    std::string NameCoreTID;
    std::vector<Element> Elements;
    Velder::Vector3 RootPos;
    /// How many dragons the player must own for it to open.
    int RequiredDragons = 0;
    /// The dragon type whose egg it gives then.
    int UnlockEggId = 0;
};

/// The core islands by id, in the order in which they open.
class IslandsCoreTypeModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    using Table = Velder::OrderedMap<int, Velder::Ref<IslandCoreTypeModel>>;

    explicit IslandsCoreTypeModel(Table islands) : _islands(std::move(islands)) {}

    Velder::Ref<IslandCoreTypeModel> GetIslandById(int id) const { return _islands.GetOr(id); }
    auto begin() const { return _islands.begin(); }
    auto end() const { return _islands.end(); }
    void Dispose() override { _islands.Clear(); }

private:
    Table _islands;
};
