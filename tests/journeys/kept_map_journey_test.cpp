#include "journey.h"

#include <filesystem>
#include <fstream>
#include <string>

using Testing::Journey;

namespace {

class KeptMapJourney : public Journey {};

// The local server's database is new, as after a damaged one was moved away, and takes up the progress that the
// device holds: a keeper of the dragons map started without --variant dragons finds the dragons map and its missions
// again, where the new database had given the story map's.
TEST_F(KeptMapJourney, AKeeperWhoseServerDatabaseIsNewFindsTheDragonsMapAgain) {
    const std::string file = FileNamed("keeper.json").string();
    std::ofstream(file) << R"({"level": 4, "resources": {"c": 900, "s": 0, "f": 80, "l": 5},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "missions": [{"id": 101, "current_step": 1}, {"id": 102, "current_step": 0}],
 "tutorials": {"tutorialsCompleted": [20, 21, 22]}, "legal_version": 1, "core_islands": [1],
 "buildings": [{"node_id": 1, "building_id": 10, "dragon": 1}, {"node_id": 2, "building_id": 20, "dragon": 2},
               {"node_id": 5, "building_id": 1}]})";
    const std::string onTheMap = "wait NewsPopup/Frame/Close\n"
                                 "tap NewsPopup/Frame/Close\n"
                                 "wait BattleButton\n"
                                 "run 1\n"
                                 "tree BreedingButton\n"
                                 "tap MissionsButton\n"
                                 "wait MissionsPopupCore\n"
                                 "run 1.5\n"
                                 "tree MissionsPopupCore\n";
    const std::string first = Play(onTheMap, "--variant dragons --player " + file);
    for (const char* database : {"server.sqlite", "server.sqlite-wal", "server.sqlite-shm"}) {
        std::filesystem::remove(FileNamed("game") / database);
    }
    const std::string again = Play(onTheMap);
    const std::string mission = "Title \"" + Testing::Said("LID_MISSION_CORE_HABITAT_FIRE_NAME") + "\"";
    ASSERT_NE(first.find(mission), std::string::npos) << first;
    EXPECT_NE(again.find("BreedingButton"), std::string::npos) << again;
    EXPECT_NE(again.find(mission), std::string::npos) << again;
}

} // namespace
