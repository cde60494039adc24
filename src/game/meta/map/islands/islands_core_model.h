#pragma once

#include "engine/core/object.h"

#include <vector>

/// The core islands that the player has opened.
class IslandsCoreModel final : public Velder::Object {
public:
    void Init(std::vector<int> unlockedIslands) { UnlockedIslands = std::move(unlockedIslands); }
    bool IsUnlocked(int id) const;
    void UnlockIsland(int id);

    /// In the order of unlocking.
    std::vector<int> UnlockedIslands;
    /// The islands that opened while the hatchery held another egg, whose own egg waits for it, in opening order.
    std::vector<int> EggsWaiting;
};
