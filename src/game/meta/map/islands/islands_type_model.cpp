/*
 * Looks up the objects of narrative islands by id or name with linear scans. A search over all
 * islands asks them in turn and stops at the first match; a miss gives null.
 */
#include "game/meta/map/islands/islands_type_model.h"

#include <algorithm>

using namespace Velder;

namespace {

// The member pointer picks the field to compare, so one search serves both id and name. Of rows
// with equal values the earliest wins, and no row may be null.
template <class Member>
Ref<IslandObjectTypeModel> FirstWith(const std::vector<Ref<IslandObjectTypeModel>>& rows, Member member,
                                     const std::string& value) {
    const auto found = std::ranges::find_if(rows, [&](const auto& row) { return (*row).*member == value; });
    return found == rows.end() ? nullptr : *found;
}

} // namespace

Ref<IslandObjectTypeModel> IslandTypeModel::GetObjectById(const std::string& id) const {
    return FirstWith(Elements, &IslandObjectTypeModel::Id, id);
}

Ref<IslandObjectTypeModel> IslandTypeModel::GetObjectByName(const std::string& name) const {
    return FirstWith(Elements, &IslandObjectTypeModel::Name, name);
}

// Stamps the key only on rows already in Elements, so it has to run after they are filled.
void IslandTypeModel::SetIslandId(const std::string& key) {
    _islandId = key;
    for (const Ref<IslandObjectTypeModel>& row : Elements) {
        row->IslandName = key;
    }
}

Ref<IslandObjectTypeModel> IslandsTypeModel::GetIslandObjectById(const std::string& id) const {
    for (const auto& [key, island] : _islands) {
        if (const auto row = island->GetObjectById(id)) {
            return row;
        }
    }
    return nullptr;
}

Ref<IslandObjectTypeModel> IslandsTypeModel::GetIslandObjectByName(const std::string& name) const {
    for (const auto& [key, island] : _islands) {
        if (const auto row = island->GetObjectByName(name)) {
            return row;
        }
    }
    return nullptr;
}
