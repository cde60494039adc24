#pragma once

#include "engine/core/object.h"
#include "support/engine_test.h"

#include <string>

class BaseBuilding;
class MapCoreManager;
class PlayerManager;

namespace Tessaro::GUIControl {
class UIViewController;
}

namespace Testing {

/// The dragons map as the game opens it: the player hub over the shipped configuration with the player's state given
/// as JSON, and the map scene loaded and started.
class CoreMapTest : public EngineTest {
protected:
    /// The building records in `player` may count from `Now()`.
    void OpenMap(const std::string& player);
    /// The same with the narrative map.
    void OpenNarrativeMap(const std::string& player);
    static long long Now();
    /// A player with the dragons 1 (fire, 30 coins an hour at level 1), 2 (water) and 3 (nature), all islands open,
    /// the core tutorials done, and these building records; `extra` adds more keys.
    static std::string Player(const std::string& buildings, const std::string& extra = "");
    /// The same player before the feeding tutorial, which starts when the map opens, with only the first island open.
    static std::string PlayerBeforeFeeding(const std::string& buildings);
    /// The player with only these islands open, such as "[1]".
    static std::string WithIslandsOpen(const std::string& player, const std::string& islands);
    static std::string Record(int node, int building, int dragon, long long lastCollection);
    Velder::Ref<BaseBuilding> Building(int nodeId) const;
    Velder::Ref<MapCoreManager> Map() const;
    /// The view on top of the game's screen stack, or none.
    static Velder::Ref<Tessaro::GUIControl::UIViewController> TopView();
    Velder::Ref<PlayerManager> hub;

private:
    void Open(const std::string& player, const std::string& variant);
};

} // namespace Testing
