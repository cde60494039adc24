/*
 * Adds an id to the opened islands only once, so a repeated unlock keeps the opening order.
 */
#include "game/meta/map/islands/islands_core_model.h"

#include <algorithm>

bool IslandsCoreModel::IsUnlocked(int id) const {
    return std::find(UnlockedIslands.begin(), UnlockedIslands.end(), id) != UnlockedIslands.end();
}

void IslandsCoreModel::UnlockIsland(int id) {
    if (!IsUnlocked(id)) {
        UnlockedIslands.push_back(id);
    }
}
