/*
 * Opens a map for a test by putting the shipped configuration, a player written as JSON and a map
 * variant into one dictionary, parsing that as the game model and loading the scene the hub names.
 * The player's text is put together by string helpers: records go into a player, and the
 * variations search the finished text for exact fragments and replace them, so they depend on its
 * spelling and spacing. The lookups of the map and its buildings go through the hub, which is set
 * only when a map is opened.
 */
#include "core_map_fixture.h"

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/asset.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/model/game_model.h"

#include "../../top_view.h"

#include <fmt/core.h>

#include <stdexcept>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;

namespace Testing {

Ref<GUIControl::UIViewController> CoreMapTest::TopView() {
    return Testing::TopView(Dependency::Services::Resolve<GUIControl::UIStackController>());
}

void CoreMapTest::OpenMap(const std::string& player) {
    Open(player, "dragons");
}

void CoreMapTest::OpenNarrativeMap(const std::string& player) {
    Open(player, "narrative");
}

void CoreMapTest::Open(const std::string& player, const std::string& variant) {
    const auto game = Make<AttrDic>();
    game->Set("config", JsonAttrParser().ParseString(Resources::Load<TextAsset>("game")->text));
    game->Set("user", JsonAttrParser().ParseString(player));
    game->Set("ab_resolutions", AttrDic::Of({{"core", variant}}));
    Dependency::Services::Resolve<IAttrObjParser<Ref<GameModel>>>()->Parse(game);
    hub = Dependency::Services::Resolve<PlayerManager>();
    SceneManager::LoadScene(hub->CurrentCoreScene());
    RunFrames(3);
}

// `buildings` is pasted between the list's brackets, so several records need commas between them
// and "" gives an empty list. `extra` follows that list directly and must start with its own
// comma, as in `, "level": 2`.
std::string CoreMapTest::Player(const std::string& buildings, const std::string& extra) {
    return fmt::format(R"({{"resources": {{"c": 100, "f": 10, "s": 9}},
        "dragons": [{{"id": 1, "level": 1}}, {{"id": 2, "level": 1}}, {{"id": 3, "level": 1}}],
        "tutorials": {{"tutorialsCompleted": [20, 21, 22]}}, "core_islands": [1, 2, 3],
        "buildings": [{}] {}}})",
                       buildings, extra);
}

std::string CoreMapTest::PlayerBeforeFeeding(const std::string& buildings) {
    // The feeding lesson comes with the second level, after the first lesson.
    std::string player = Player(buildings, R"(, "level": 2)");
    const std::string done = R"("tutorialsCompleted": [20, 21, 22])";
    // Leaving out 20 makes that lesson still due. If the fragment is not found, `replace` throws
    // `std::out_of_range`.
    player.replace(player.find(done), done.size(), R"("tutorialsCompleted": [21, 22])");
    return WithIslandsOpen(player, "[1]");
}

std::string CoreMapTest::WithIslandsOpen(const std::string& player, const std::string& islands) {
    const std::string key = R"("core_islands": )";
    const std::size_t from = player.find(key);
    if (from == std::string::npos) {
        throw std::invalid_argument("the player has no open islands to change");
    }
    const std::size_t list = from + key.size();
    // The old list ends at the first `]` after the key, and `islands` brings its own brackets:
    // `[1, 2, 3]` with "[1]" becomes `[1]`, and the keys after it stay.
    return player.substr(0, list) + islands + player.substr(player.find(']', list) + 1);
}

// A `dragon` of 0 leaves the building empty.
std::string CoreMapTest::Record(int node, int building, int dragon, long long lastCollection) {
    return fmt::format(R"({{"node_id": {}, "building_id": {}, "dragon": {}, "last_collection": {}}})", node, building,
                       dragon, lastCollection);
}

long long CoreMapTest::Now() {
    return Utils::TimeUtils::Timestamp();
}

Ref<BaseBuilding> CoreMapTest::Building(int nodeId) const {
    return Map()->BuildingsManager->GetBuilding(nodeId);
}

Ref<MapCoreManager> CoreMapTest::Map() const {
    return hub->MapCoreManager;
}

} // namespace Testing
