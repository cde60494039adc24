#include "playtest_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDone = "--- step done ---";

/// One start of the game under `playtest`, steered a step at a time: the journey looks at what the screen shows
/// before it decides where to tap, as a player does.
class Game {
public:
    Game(const fs::path& dataDirectory, const std::string& options) {
        int toGame[2];
        int fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) {
            throw std::runtime_error("no pipe for the game");
        }
        const fs::path playtest = Testing::PlaytestProgram();
        const std::string command =
            "exec " + playtest.string() + " " + options + " --data-dir " + dataDirectory.string() + " 2>&1";
        _process = ::fork();
        if (_process == 0) {
            ::dup2(toGame[0], STDIN_FILENO);
            ::dup2(fromGame[1], STDOUT_FILENO);
            ::close(toGame[1]);
            ::close(fromGame[0]);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        _input = ::fdopen(toGame[1], "w");
        _output = ::fdopen(fromGame[0], "r");
    }

    ~Game() { Quit(); }

    /// Does the step and says what it printed. Once a step has failed, the game is gone and nothing more is done.
    std::string Do(const std::string& step) {
        if (!Running()) {
            return {};
        }
        _log += "> " + step + "\n";
        std::fprintf(_input, "%s\necho %s\n", step.c_str(), kDone);
        std::fflush(_input);
        std::string printed;
        char* line = nullptr;
        std::size_t capacity = 0;
        while (true) {
            const ssize_t length = ::getline(&line, &capacity, _output);
            if (length < 0) {
                _ended = true;
                break;
            }
            const std::string text(line, length);
            if (text == std::string(kDone) + "\n") {
                break;
            }
            printed += text;
        }
        std::free(line);
        _log += printed;
        return printed;
    }

    std::string Tree(const std::string& name = "") { return Do("tree " + name); }
    bool Shows(const std::string& name) { return !Tree(name).empty(); }

    /// Quits as closing the window would; says whether every step succeeded and nothing was logged as an error.
    bool Quit() {
        if (_process <= 0) {
            return _succeeded;
        }
        std::fclose(_input);
        std::string rest;
        char buffer[4096];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, _output)) {
            rest.append(buffer, read);
        }
        std::fclose(_output);
        int status = 0;
        ::waitpid(_process, &status, 0);
        _process = 0;
        _log += rest;
        _succeeded = !_ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return _succeeded;
    }

    bool Running() const { return _process > 0 && !_ended; }
    /// Every step with what it printed.
    const std::string& Log() const { return _log; }

private:
    pid_t _process = 0;
    FILE* _input = nullptr;
    FILE* _output = nullptr;
    bool _ended = false;
    bool _succeeded = false;
    std::string _log;
};

/// The first number that a line of the printed tree shows after the word, or none.
std::optional<int> NumberAfter(const std::string& printed, const std::string& word) {
    std::smatch found;
    if (std::regex_search(printed, found, std::regex(word + " \"(\\d+)"))) {
        return std::stoi(found[1]);
    }
    return std::nullopt;
}

/// A habitat's place on the map, as the printed tree shows it.
struct Habitat {
    std::string name;
    std::string element;
    int island = 0;
    int x = 0;
    int y = 0;
    bool built = false;
};

/// The habitats in view, each with where to tap it. One that is not built carries the sign of its element.
std::vector<Habitat> HabitatsIn(const std::string& printed) {
    std::vector<Habitat> habitats;
    const std::regex line(
        R"(^( *)(N\d+_\(island:(\d+),building:\d+\) - Map/Buildings/Habitat(\w+)) \[tap (\d+) (\d+)\])");
    std::istringstream lines(printed);
    std::string text;
    std::size_t depth = 0;
    while (std::getline(lines, text)) {
        std::smatch found;
        if (std::regex_search(text, found, line)) {
            habitats.push_back(
                {found[2], found[4], std::stoi(found[3]), std::stoi(found[5]), std::stoi(found[6]), true});
            depth = found[1].length();
        } else if (!habitats.empty() && text.find("GUI_TooltipLockedHabitat") != std::string::npos &&
                   text.find_first_not_of(' ') > depth) {
            habitats.back().built = false;
        } else if (text.find_first_not_of(' ') <= depth) {
            depth = std::string::npos;
        }
    }
    return habitats;
}

/// A keeper on the dragons map, who reads the screen and taps what it offers.
class Keeper {
public:
    explicit Keeper(Game& game) : _game(game) {}

    /// Past what a start shows over the map: the news are collected or closed.
    void ReachMap() {
        _game.Do("run 3");
        std::vector<std::string> collected;
        for (int popup = 0; popup < 5 && _game.Shows("NewsPopup"); ++popup) {
            // A leg starts on a new local server, which offers the welcome gift again to a player who took it in an
            // earlier leg; the inbox pays no gift twice, and collecting it again only closes the news.
            const std::string title = _game.Tree("NewsRow/Title");
            const bool collect =
                _game.Shows("NewsRow/Button") && std::ranges::find(collected, title) == collected.end();
            collected.push_back(title);
            _game.Do(collect ? "tap NewsRow/Button" : "tap NewsPopup/Frame/Close");
            _game.Do("run 2");
        }
        _game.Do("wait BattleButton");
        _game.Do("run 1");
    }

    int Stars() { return NumberAfter(_game.Tree("ResourceBar/Stars"), "Label").value_or(-1); }
    int Coins() { return NumberAfter(_game.Tree("ResourceBar/Coins"), "Label").value_or(-1); }
    int Lives() { return NumberAfter(_game.Tree("ResourceBar/Lives"), "Label").value_or(-1); }

    /// Plays the next level from the map until it is won, giving up and trying again when the moves run out, and
    /// waiting for lives when none is left. Says whether it was won within twenty tries: the automatic player loses
    /// some levels many times over.
    bool WinNextLevel() {
        for (int attempt = 0; attempt < 20 && _game.Running(); ++attempt) {
            while (_game.Running() && Lives() == 0) {
                _game.Do("skip 1800");
                _game.Do("run 2");
            }
            if (!_game.Shows("LevelStartPopup/Play")) {
                _game.Do("tap BattleButton");
                _game.Do("wait LevelStartPopup/Play");
            }
            _game.Do("tap LevelStartPopup/Play");
            _game.Do("run 4");
            _game.Do("autoplay");
            if (_game.Shows("WinPopup")) {
                _game.Do("run 2");
                // Some wins ask how the level was liked; the answer takes the player on as Continue does.
                _game.Do(_game.Shows("WinPopup/Good") ? "tap WinPopup/Good" : "tap WinPopup/Continue");
                _game.Do("wait BattleButton");
                _game.Do("run 2");
                return true;
            }
            if (!_game.Shows("BuyMoreMovesPopup")) {
                ADD_FAILURE() << "a level ended in neither a win nor an offer of moves\n" << _game.Tree();
                return false;
            }
            // Giving up costs a life; while lives are left the level offers itself again.
            _game.Do("tap BuyMoreMovesPopup/Quit");
            for (int second = 0;
                 second < 30 && _game.Running() && !_game.Shows("LevelStartPopup/Play") && !_game.Shows("BattleButton");
                 ++second) {
                // With the last life gone the map offers lives for coins; the keeper waits for them instead.
                _game.Do(_game.Shows("NotEnoughLives") ? "tap NotEnoughLives/Frame/Close" : "run 1");
            }
            _game.Do("run 1");
        }
        return false;
    }

    /// Wins levels until the stars reach the number.
    void EarnStars(int stars) {
        while (_game.Running() && Stars() < stars) {
            ASSERT_TRUE(WinNextLevel()) << "level not won in twenty tries\n" << _game.Tree();
        }
    }

    /// Opens the missions on their list and taps the mission's button.
    void TapMission(int id) {
        _game.Do("tap MissionsButton");
        _game.Do("wait MissionsPopupCore");
        _game.Do("run 1.5");
        if (!_game.Shows("mission_button_" + std::to_string(id))) {
            _game.Do("tap Tabs/Missions");
            _game.Do("run 1.5");
        }
        _game.Do("tap mission_button_" + std::to_string(id));
        _game.Do("run 2.5");
    }

    /// Opens the missions on their list.
    void OpenMissions() {
        _game.Do("tap MissionsButton");
        _game.Do("wait MissionsPopupCore");
        _game.Do("run 1.5");
    }

    /// On the missions' list, a done mission's completion plays and hands its egg over; the egg is taken.
    void TakeMissionEgg() {
        _game.Do("wait DragonEggObtainedPopup/Frame/Content/Take");
        _game.Do("run 1");
        _game.Do("tap DragonEggObtainedPopup/Frame/Content/Take");
        _game.Do("run 1.5");
    }

    /// Opens the egg in the hatchery, building a home of the dragon's element first when none can take it, and
    /// places the dragon in the habitat that the map offers; then the new dragon is presented and claimed.
    void OpenEgg(const std::vector<std::string>& elements) {
        CollectWhatTheHomesMade();
        TapOpenInTheHatchery();
        if (_game.Shows("BuildHabitatInfoPopup")) {
            // The map's buttons stand behind the popup's shade, as with every other popup.
            EXPECT_FALSE(_game.Shows("MissionsButton")) << _game.Tree();
            // The map turns to a place where a home for this dragon can be built.
            _game.Do("tap BuildHabitatInfoPopup/Ok");
            _game.Do("run 4");
            BuildHabitat(elements);
            TapOpenInTheHatchery();
        }
        HouseTheNewDragon(elements);
    }

    /// Opens the egg in the hatchery as `OpenEgg` does, when it holds a dragon not owned yet, and says so; one already
    /// owned becomes coins, which are claimed.
    bool OpenEggOrTakeCoins(const std::vector<std::string>& elements) {
        CollectWhatTheHomesMade();
        TapOpenInTheHatchery();
        if (_game.Shows("DragonDuplicatedPopup")) {
            _game.Do("tap DragonDuplicatedPopup/Frame/Content/Claim");
            _game.Do("run 2");
            return false;
        }
        HouseTheNewDragon(elements);
        return true;
    }

    /// Opens the hatchery and taps its button, which opens a ready egg.
    void TapOpenInTheHatchery() {
        _game.Do("tap HatchingButton");
        _game.Do("wait HatchingScreen/Button");
        _game.Do("run 1");
        _game.Do("tap HatchingScreen/Button");
        _game.Do("run 3");
    }

    /// Picks a built habitat of these elements for the dragon of the opened egg, which is then presented and claimed.
    void HouseTheNewDragon(const std::vector<std::string>& elements) {
        TapHabitat(elements, true, "HatchingScreen");
        _game.Do("wait Continue");
        _game.Do("run 1");
        _game.Do("tap Continue");
        _game.Do("run 1");
    }

    /// Builds a home of one of the elements on a free place.
    void BuildHabitat(const std::vector<std::string>& elements) {
        TapHabitat(elements, false, "Buy");
        _game.Do("tap Buy");
        _game.Do("run 4");
    }

    /// Opens the page of the dragon from the list of dragons, dragging the list on to it.
    void OpenDragonPage(int dragon) {
        _game.Do("tap DragonButton");
        _game.Do("wait dragon_view_1");
        _game.Do("run 1");
        // The list shows two rows of dragons at a time; the later ones come up with a drag.
        const std::string view = "dragon_view_" + std::to_string(dragon);
        for (int drag = 0; drag < 8 && _game.Running() && !_game.Shows(view); ++drag) {
            _game.Do("drag 640 560 640 480");
            _game.Do("run 2");
        }
        _game.Do("tap " + view);
        _game.Do("wait DragonDetailView/Close");
        _game.Do("run 1");
    }

    /// Closes a dragon's page and the list of dragons under it.
    void CloseDragonPage() {
        _game.Do("tap DragonDetailView/Close");
        _game.Do("run 1");
        _game.Do("tap MissionsPopupCore/Frame/Close");
        _game.Do("run 1");
    }

    /// Taps the bubble of each home on the map that has made something, as a player does before the map asks for a
    /// place for a new dragon: a bubble stands in front of the habitats behind its home. Back from the hatchery the
    /// map shows the islands under the hatchery's islet, their bubbles with them.
    void CollectWhatTheHomesMade() {
        const std::regex bubble(R"(^ *Bubble \[tap (\d+) (\d+)\])");
        std::istringstream lines(_game.Tree("Islands Matrix"));
        bool inMade = false;
        for (std::string text; std::getline(lines, text);) {
            std::smatch found;
            if (text.find("GUI_Tooltip") != std::string::npos) {
                inMade = text.find("GUI_TooltipBuilding_Core") != std::string::npos;
            } else if (inMade && std::regex_search(text, found, bubble)) {
                _game.Do("tap " + found[1].str() + " " + found[2].str());
                _game.Do("run 1.5");
                inMade = false;
            }
        }
    }

    /// Taps the habitats of these elements that are built or not, nearest the middle of the screen first, until the
    /// screen shows the object, unless it shows it already. A habitat that is taken does nothing while the map waits
    /// for a place.
    void TapHabitat(const std::vector<std::string>& elements, bool built, const std::string& until) {
        // The map may offer it already, as it does a home to build where it turned to.
        if (_game.Shows(until)) {
            return;
        }
        BringIntoView(elements, built);
        std::vector<Habitat> habitats = HabitatsIn(_game.Tree("Islands Matrix"));
        const auto distance = [](const Habitat& habitat) {
            return (habitat.x - 640) * (habitat.x - 640) + (habitat.y - 360) * (habitat.y - 360);
        };
        std::erase_if(habitats, [&](const Habitat& habitat) {
            return habitat.built != built || std::ranges::find(elements, habitat.element) == elements.end();
        });
        std::ranges::sort(habitats, {}, distance);
        for (const Habitat& habitat : habitats) {
            _game.Do("tap " + habitat.name);
            _game.Do("run 2");
            if (_game.Shows(until)) {
                return;
            }
        }
        ADD_FAILURE() << "no habitat in view led to " << until << "\n" << _game.Tree();
    }

    /// Drags the map until a habitat of these elements, built or not, is in view, as the camera may stay close over the
    /// island of the last dragon placed. From left to right the islands are the third, the first and the second.
    void BringIntoView(const std::vector<std::string>& elements, bool built) {
        const auto place = [](int island) { return island == 3 ? 0 : island; };
        const auto islandOf = [](const std::string& element) {
            return element == "Fire" || element == "Water" ? 1 : element == "Nature" || element == "Ice" ? 2 : 3;
        };
        const int wanted = place(islandOf(elements.front()));
        for (int drag = 0; drag < 6 && _game.Running(); ++drag) {
            const std::vector<Habitat> habitats = HabitatsIn(_game.Tree("Islands Matrix"));
            if (std::ranges::any_of(habitats, [&](const Habitat& habitat) {
                    return habitat.built == built && std::ranges::find(elements, habitat.element) != elements.end();
                })) {
                return;
            }
            // With none in view the map is dragged as if it showed the rightmost island.
            int leftmost = place(2);
            for (const Habitat& habitat : habitats) {
                leftmost = std::min(leftmost, place(habitat.island));
            }
            _game.Do(leftmost > wanted ? "drag 300 450 900 450" : "drag 900 450 300 450");
            _game.Do("run 1.5");
        }
    }

    /// Takes the egg that the newly opened island of that number gives, under the title that names the island in the
    /// game's language (its name kept whole by no-break spaces), into the hatchery, and goes back to the map.
    void ClaimIslandEgg(int island) {
        std::string name;
        for (const char character : Testing::Said("LID_ISLAND_" + std::to_string(island) + "_CORE_NAME")) {
            name += character == ' ' ? std::string("\u00A0") : std::string(1, character);
        }
        const std::string title = Testing::Said("LID_ISLAND_UNLOCKED_TITLE", {name});
        _game.Do("wait DragonEggObtainedPopupCore/Frame");
        _game.Do("run 1");
        const std::string popup = _game.Tree("DragonEggObtainedPopupCore");
        EXPECT_NE(popup.find("Title \"" + title + "\""), std::string::npos) << popup;
        _game.Do("tap Take");
        _game.Do("wait HatchingScreen/Back");
        _game.Do("run 1");
        _game.Do("tap HatchingScreen/Back");
        _game.Do("wait BattleButton");
    }

    /// Keeps the name that the naming popup offers for the new dragon.
    void Name() {
        _game.Do("wait RenameDragonPopup");
        EXPECT_TRUE(_game.Shows("RenameDragonPopup")) << _game.Tree();
        _game.Do("run 1");
        _game.Do("tap Confirm");
        _game.Do("run 3");
    }

    /// Breeds the two dragons that the breeding screen shows, takes the egg to the hatchery and waits there until it
    /// is ready; then back to the map.
    void BreedAndHatch(int breedingSeconds, int hatchingSeconds) {
        _game.Do("tap Breed");
        _game.Do("run 3");
        _game.Do("skip " + std::to_string(breedingSeconds));
        _game.Do("run 2");
        // The ready egg goes to the hatchery, which opens on it.
        _game.Do("tap SpeedUp");
        _game.Do("wait HatchingScreen/Button");
        _game.Do("run 1");
        _game.Do("skip " + std::to_string(hatchingSeconds));
        _game.Do("run 2");
        _game.Do("tap HatchingScreen/Back");
        _game.Do("wait BattleButton");
        _game.Do("run 1");
    }

    /// Earns the stars, then breeds the dragon from its own page, hatches it and houses it in a habitat of these
    /// elements.
    void BreedFromThePage(int dragon, const std::vector<std::string>& elements, int stars) {
        EarnStars(stars);
        OpenDragonPage(dragon);
        _game.Do("tap DragonDetailView/Breed");
        _game.Do("wait BreedingFront/Breed");
        _game.Do("run 1");
        BreedAndHatch(180, 120);
        OpenEgg(elements);
        Name();
        _game.Do("tap MissionsPopupCore/Frame/Close");
        _game.Do("run 1");
    }

    /// Builds a home of the element on a free place, then breeds the dragon from its own page and hatches it, the pair
    /// breeding again while the egg holds a dragon already owned, and houses and names it.
    void BreedAndHouse(int dragon, const std::string& home, int breedingSeconds, int hatchingSeconds) {
        SCOPED_TRACE(dragon);
        BuildHabitat({home});
        bool hatched = false;
        for (int attempt = 0; attempt < 8 && _game.Running() && !hatched; ++attempt) {
            OpenDragonPage(dragon);
            _game.Do("tap DragonDetailView/Breed");
            _game.Do("wait BreedingFront/Breed");
            _game.Do("run 1");
            BreedAndHatch(breedingSeconds, hatchingSeconds);
            hatched = OpenEggOrTakeCoins({home});
        }
        ASSERT_TRUE(hatched) << _game.Tree();
        Name();
        _game.Do("tap MissionsPopupCore/Frame/Close");
        _game.Do("run 1");
    }

private:
    Game& _game;
};

/// What a leg of the road builds on in a saved player, one part a line: the level, the resources, missions, lessons,
/// dragons, habitats and islands, and the egg in the hatchery and the next life with the seconds left until them on
/// the clock. Where the dragons stand and when their homes were last collected do not matter to it.
std::string Progress(const std::string& saved, double clock) {
    std::string progress;
    std::smatch found;
    for (const char* part :
         {R"re(^\{"level":(\d+))re", R"re("resources":(\{[^}]*\}))re", R"re("missions":(\[[^\]]*\]))re",
          R"re("tutorials":(\{[^}]*\}))re", R"re("core_islands":(\[[^\]]*\]))re", R"re("breeding":(\{[^}]*\}))re",
          R"re("dragonHatchingId":(\d+))re"}) {
        progress += std::regex_search(saved, found, std::regex(part)) ? found[1].str() + "\n" : "none\n";
    }
    for (const char* moment : {"hatchingFinishTimestamp", "nextLifeTimestamp"}) {
        if (std::regex_search(saved, found, std::regex(std::string("\"") + moment + "\":(\\d+)"))) {
            const double at = std::stod(found[1]);
            progress +=
                moment + std::string(at == 0 ? " none" : " in " + std::to_string(std::lround(at - clock))) + "\n";
        }
    }
    const std::regex dragon(R"re(\{"id":(\d+),"level":(\d+),"feed_step":(\d+))re");
    for (auto each = std::sregex_iterator(saved.begin(), saved.end(), dragon); each != std::sregex_iterator(); ++each) {
        progress += "dragon " + (*each)[1].str() + " level " + (*each)[2].str() + " fed " + (*each)[3].str() + "\n";
    }
    const std::regex home(R"re(\{"node_id":(\d+),"building_id":(\d+),"dragon":(\d+))re");
    for (auto each = std::sregex_iterator(saved.begin(), saved.end(), home); each != std::sregex_iterator(); ++each) {
        progress += "habitat " + (*each)[2].str() + " at " + (*each)[1].str() + " of " + (*each)[3].str() + "\n";
    }
    return progress;
}

class DragonsRoad : public ::testing::Test {
protected:
    DragonsRoad() : _directory(fs::temp_directory_path() / ("zarn-dragons-road-" + std::to_string(::getpid()))) {
        fs::remove_all(_directory);
        fs::create_directories(_directory);
    }
    ~DragonsRoad() override { fs::remove_all(_directory); }
    void TearDown() override { Finish(); }

    /// Starts the game anew on the same data directory; the last start quits first. What the game seeds from the clock,
    /// between scenes and at a level's end, leaves the clock out: a leg that starts a fraction of a second later deals
    /// the same boards and offers the same places for new homes.
    Game& Start(const std::string& options = "") {
        Finish();
        _game = std::make_unique<Game>(_directory / "game", "--variant dragons --steady-seed 1 " + options);
        return *_game;
    }

    /// A file of the state that the local server gives a new player.
    fs::path NewPlayer(const std::string& state) const {
        const fs::path file = _directory / "new_player.json";
        std::ofstream(file) << state;
        return file;
    }

    /// Quits the running game, which must have done every step without an error logged.
    void Finish() {
        if (_game) {
            const bool succeeded = _game->Quit();
            EXPECT_TRUE(succeeded) << Tail(_game->Log());
            _game.reset();
        }
    }

    /// The player's state as the game saved it last.
    std::string Saved() const { return Read(_directory / "game" / "player.json"); }

    /// Starts a leg of the long road where the leg before it ended: the game starts anew with the player saved then,
    /// which the local server gives it, and with the device's clock at that moment.
    Game& StartLeg(const std::string& leg) {
        Finish();
        fs::create_directories(_directory / "game");
        fs::copy_file(fs::path(DRAGONS_ROAD_LEGS) / (leg + ".clock"), _directory / "game" / "clock");
        return Start("--player " + (fs::path(DRAGONS_ROAD_LEGS) / (leg + ".json")).string());
    }

    /// Ends a leg: the game quits, and what it saved is where the next leg starts. With `DRAGONS_ROAD_RECORD` set in
    /// the environment, it becomes that start; otherwise the two must agree on all that a leg builds on.
    void EndLeg(const std::string& next) {
        Finish();
        const fs::path start = fs::path(DRAGONS_ROAD_LEGS) / next;
        if (std::getenv("DRAGONS_ROAD_RECORD")) {
            fs::copy_file(_directory / "game" / "player.json", start.string() + ".json",
                          fs::copy_options::overwrite_existing);
            fs::copy_file(_directory / "game" / "clock", start.string() + ".clock",
                          fs::copy_options::overwrite_existing);
        }
        const auto clock = [](const fs::path& file) { return std::stod(Read(file)); };
        EXPECT_EQ(Progress(Saved(), clock(_directory / "game" / "clock")),
                  Progress(Read(start.string() + ".json"), clock(start.string() + ".clock")));
    }

    static std::string Read(const fs::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    static std::string Tail(const std::string& log) {
        constexpr std::size_t kShown = 30000;
        return log.size() > kShown ? "...\n" + log.substr(log.size() - kShown) : log;
    }

private:
    fs::path _directory;
    std::unique_ptr<Game> _game;
};

} // namespace

// A new keeper plays the dragons map from the first start to the last island: the tutorials, levels for stars,
// missions, habitats built, dragons bred, hatched, fed and housed, and coins bought in the shop, over several starts
// of the game and without an error logged. The road is long, so it goes in legs; each leg after the first starts
// from the player that the leg before it saved, kept beside this file, and with the clock at that moment.

// The first leg: the first start, and on a later start of the same device the second island and its egg, and Frost.
TEST_F(DragonsRoad, ANewKeeperPlaysTheFirstStartAndOnARestartOpensTheSecondIsland) {
    {
        // The first start: the terms, then the lessons lead from the first level to a fed dragon.
        Game& game = Start();
        for (const char* step : Testing::kDragonsFirstStartToTheFarmBuilt) {
            game.Do(step);
        }
        for (const char* step : {"run 4", "tap TapArea", "run 1", "tap Collect", "run 1.5", "tap DragonButton",
                                 "run 1.5", "tap dragon_view_1", "run 1.5", "tap Feed", "run 1",
                                 "tap DragonDetailView/Close", "run 1", "tap MissionsPopupCore/Frame/Close", "run 1"}) {
            game.Do(step);
        }
        EXPECT_EQ(game.Tree("TutorialScreenView_Core"), "");
    }
    {
        // A later start: the welcome gift waits in the news. Ember and Ripple came with a habitat each; three stars
        // build the second fire habitat that the next mission asks for, and the two breed Coral, who moves into it
        // and opens the second island with its egg.
        Game& game = Start();
        Keeper keeper(game);
        keeper.ReachMap();
        keeper.EarnStars(3);
        keeper.TapMission(102);
        game.Do("tap Buy");
        game.Do("run 4");
        game.Do("tap BreedingButton");
        game.Do("wait ParentCell_0_LEFT/Button");
        game.Do("tap ParentCell_0_LEFT/Button");
        game.Do("run 1");
        game.Do("tap ParentCell_1_RIGHT/Button");
        game.Do("run 1.5");
        keeper.BreedAndHatch(30, 30);
        keeper.OpenEgg({"Fire", "Water"});
        // Coral is named before the camera flies on to the island that it opens.
        keeper.Name();
        keeper.ClaimIslandEgg(2);
        game.Do("run 1");
        // Coral's mission is done, and gives a Frost egg; the island's egg holds the hatchery, so the mission waits
        // with its egg and says Hatch, and the mission after it has not come yet.
        keeper.OpenMissions();
        EXPECT_NE(game.Tree("mission_103").find('"' + Testing::Said("LID_MISSION_BUTTON_HATCH_DRAGON") + '"'),
                  std::string::npos)
            << game.Tree("mission_103");
        EXPECT_FALSE(game.Shows("mission_104")) << game.Tree();
        game.Do("tap MissionsPopupCore/Frame/Close");
        game.Do("run 1");
        // A nature habitat for the island's egg; once the hatchery is free, the missions hand the Frost egg over.
        keeper.EarnStars(2);
        game.Do("skip 60");
        keeper.OpenEgg({"Nature"});
        keeper.Name();
        game.Do("tap Tabs/Missions");
        keeper.TakeMissionEgg();
        // An ice habitat for Frost, the first of the ice and light dragons that no island gave.
        keeper.EarnStars(2);
        game.Do("skip 60");
        keeper.OpenEgg({"Ice"});
        keeper.Name();
        game.Do("tap MissionsPopupCore/Frame/Close");
        game.Do("run 1");
    }
    EndLeg("frost_housed");
}

// The second leg: the last island opens with Lotus, and on a later start of the same device a bag of coins from the
// shop and stars build a home for Zap, the last island's egg; once the hatchery is free, Lotus's mission hands its Halo
// egg over.
TEST_F(DragonsRoad, AKeeperWithFrostHousedOpensTheLastIslandAndOnARestartHousesZap) {
    {
        // The second water habitat of the next mission.
        Game& game = StartLeg("frost_housed");
        Keeper keeper(game);
        keeper.ReachMap();
        keeper.EarnStars(3);
        keeper.TapMission(104);
        game.Do("tap Buy");
        game.Do("run 4");
        // On their list the lesson points at the mission that needs a dragon not bred yet, whose button proposes
        // Sprout and Ripple as its parents.
        game.Do("tap MissionsButton");
        game.Do("wait Mentor/Bubble/Text");
        game.Do("run 1");
        EXPECT_NE(game.Tree("Mentor/Bubble").find(Testing::Said("LID_TUT_DRAGON_REQUIRED")), std::string::npos)
            << game.Tree("Mentor/Bubble");
        game.Do("tap TapArea");
        game.Do("run 1");
        game.Do("tap mission_button_105");
        game.Do("wait BreedingFront/Breed");
        game.Do("run 1");
        keeper.BreedAndHatch(180, 120);
        // Lotus is the sixth dragon and opens the last island, whose egg goes in before Halo's of Lotus's mission.
        keeper.OpenEgg({"Nature", "Water"});
        keeper.Name();
        keeper.ClaimIslandEgg(3);
        game.Do("run 2");
    }
    {
        // Another start: a bag of coins from the shop, then stars for a home of Zap, the last island's egg.
        Game& game = Start();
        Keeper keeper(game);
        keeper.ReachMap();
        const int coins = keeper.Coins();
        game.Do("tap ResourceBar/Coins/Plus");
        game.Do("wait StorePopup/Frame");
        game.Do("run 1");
        game.Do("tap Small2/StoreItemCell/Buy");
        game.Do("wait DialogButton0");
        game.Do("tap DialogButton0");
        game.Do("run 4");
        EXPECT_EQ(keeper.Coins(), coins + 300);
        keeper.EarnStars(3);
        game.Do("skip 60");
        keeper.OpenEgg({"Electric"});
        keeper.Name();
        game.Do("tap Tabs/Missions");
        keeper.TakeMissionEgg();
    }
    EndLeg("halo_egg_taken");
}

// The third leg: with Halo's egg in the hatchery, stars for a light habitat, into which Halo moves; then Frost and
// Sprout breed Tundra from the dragon's own page.
TEST_F(DragonsRoad, AKeeperWithHalosEggHousesHaloAndBreedsTundraFromItsPage) {
    Game& game = StartLeg("halo_egg_taken");
    Keeper keeper(game);
    keeper.ReachMap();
    keeper.EarnStars(3);
    game.Do("skip 60");
    keeper.OpenEgg({"Light"});
    keeper.Name();
    game.Do("tap MissionsPopupCore/Frame/Close");
    game.Do("run 1");
    keeper.BreedFromThePage(10, {"Ice", "Nature"}, 4);
    EndLeg("tundra_housed");
}

// The last leg: Ember and Halo breed Blaze from the dragon's own page, an ice and a light dragon that only Frost and
// Halo lead to.
TEST_F(DragonsRoad, AKeeperWithTundraHousedBreedsBlazeFromItsPage) {
    Game& game = StartLeg("tundra_housed");
    Keeper keeper(game);
    keeper.ReachMap();
    keeper.BreedFromThePage(11, {"Fire", "Light"}, 5);
    Finish();
    // Eleven dragons live on the map, Frost and Halo and the ice and light dragons bred from them among them; every
    // island is open, the hatchery is empty, and the missions up to the last island's are done, each egg given once.
    const std::string saved = Saved();
    EXPECT_NE(saved.find(R"("core_islands":[1,2,3])"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("hatching":{"dragonHatchingId":0,)"), std::string::npos) << saved;
    for (const int dragon : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
        EXPECT_NE(saved.find("{\"id\":" + std::to_string(dragon) + ",\"level\":"), std::string::npos) << dragon;
    }
    // Each mission counted its one step once, however often the map started before it, and none waits for its egg.
    for (const int mission : {101, 102, 103, 104, 105, 106}) {
        EXPECT_NE(saved.find("{\"id\":" + std::to_string(mission) + ",\"current_step\":1,\"pending_progress\":false"),
                  std::string::npos)
            << mission << "\n"
            << saved;
    }
    EXPECT_NE(saved.find(R"({"id":107,"current_step":0,)"), std::string::npos) << saved;
}

// A keeper who has played through to the last island with ten dragons breeds, hatches and houses the other eight, from
// each dragon's own page: the two-element dragons from two of the first ones, the three-element dragons from parents
// fed to the level they ask for, and where an egg holds a dragon already owned, it gives coins and the pair breeds
// again. The eighteen live in the eighteen habitats of the three islands, and nothing is logged as an error. It goes in
// two legs, the second from the player that the first saved.

// The first leg: the five dragons that two of the first ones lead to.
TEST_F(DragonsRoad, AKeeperOfTenDragonsBreedsHatchesAndHousesFiveMore) {
    const fs::path keeper = NewPlayer(R"({"level": 24, "level_attempts": 1, "legal_version": 1,
        "resources": {"c": 3000, "s": 50, "f": 200, "l": 5},
        "dragons": [{"id": 1, "level": 3, "feed_step": 0}, {"id": 2, "level": 2, "feed_step": 0},
                    {"id": 3, "level": 2, "feed_step": 0}, {"id": 4, "level": 2, "feed_step": 0},
                    {"id": 5, "level": 3, "feed_step": 0}, {"id": 6, "level": 3, "feed_step": 0},
                    {"id": 7, "level": 2, "feed_step": 0}, {"id": 9, "level": 3, "feed_step": 0},
                    {"id": 10, "level": 1, "feed_step": 0}, {"id": 11, "level": 3, "feed_step": 0}],
        "tutorials": {"tutorialsCompleted": [20, 21, 22]}, "music_active": true, "sound_active": true,
        "core_islands": [1, 2, 3],
        "missions": [{"id": 101, "current_step": 1, "pending_progress": false, "new": false},
                     {"id": 102, "current_step": 1, "pending_progress": false, "new": false},
                     {"id": 103, "current_step": 1, "pending_progress": false, "new": false},
                     {"id": 104, "current_step": 1, "pending_progress": false, "new": false},
                     {"id": 105, "current_step": 1, "pending_progress": false, "new": false},
                     {"id": 106, "current_step": 1, "pending_progress": false, "new": false}],
        "buildings": [{"node_id": 1, "building_id": 10, "dragon": 1}, {"node_id": 3, "building_id": 11, "dragon": 11},
                      {"node_id": 2, "building_id": 20, "dragon": 2}, {"node_id": 4, "building_id": 21, "dragon": 7},
                      {"node_id": 7, "building_id": 30, "dragon": 3}, {"node_id": 9, "building_id": 31, "dragon": 9},
                      {"node_id": 8, "building_id": 40, "dragon": 4}, {"node_id": 10, "building_id": 41, "dragon": 10},
                      {"node_id": 12, "building_id": 50, "dragon": 5}, {"node_id": 13, "building_id": 60, "dragon": 6},
                      {"node_id": 5, "building_id": 1}, {"node_id": 6, "building_id": 2},
                      {"node_id": 11, "building_id": 3}]})");
    Game& game = Start("--player " + keeper.string());
    Keeper player(game);
    player.ReachMap();
    // Each new dragon with the element of the home built for it, where none of its elements has room left.
    for (const auto& [dragon, home] :
         {std::pair{12, "Electric"}, {8, "Nature"}, {13, "Light"}, {14, "Ice"}, {15, "Electric"}}) {
        ASSERT_NO_FATAL_FAILURE(player.BreedAndHouse(dragon, home, 180, 120));
    }
    EndLeg("fifteen_housed");
}

// The second leg: the three dragons of three elements, whose parents must be fed first.
TEST_F(DragonsRoad, AKeeperOfFifteenDragonsBreedsHatchesAndHousesTheLastThree) {
    Game& game = StartLeg("fifteen_housed");
    Keeper player(game);
    player.ReachMap();
    ASSERT_NO_FATAL_FAILURE(player.BreedAndHouse(16, "Fire", 900, 600));
    // Aurora's parents are Flurry and Halo at the third level: Flurry is fed up to it.
    player.OpenDragonPage(14);
    for (int feed = 0;
         feed < 12 && game.Running() && game.Tree("DragonDetailView/Panel/Found/Level").find("3") == std::string::npos;
         ++feed) {
        game.Do("tap DragonDetailView/Panel/Found/Feed");
        game.Do("run 1.5");
    }
    EXPECT_NE(game.Tree("DragonDetailView/Panel/Found/Level").find("3"), std::string::npos)
        << game.Tree("DragonDetailView");
    player.CloseDragonPage();
    ASSERT_NO_FATAL_FAILURE(player.BreedAndHouse(17, "Light", 900, 600));
    ASSERT_NO_FATAL_FAILURE(player.BreedAndHouse(18, "Water", 900, 600));
    // Glimmer's mission, the last, was done on the way: the missions button promises nothing more, and neither does
    // the list, now that every island is open.
    EXPECT_FALSE(game.Shows("MissionsButton/Badge")) << game.Tree("MissionsButton");
    player.OpenMissions();
    const std::string list = game.Tree("MissionsPopupCore");
    const std::size_t said = list.find(Testing::Said("LID_END_OF_CONTENT_REACHED"));
    ASSERT_NE(said, std::string::npos) << list;
    EXPECT_EQ(list.substr(said, list.find('\n', said) - said).find("island"), std::string::npos) << list;
    game.Do("tap MissionsPopupCore/Frame/Close");
    game.Do("run 1");
    Finish();
    // All eighteen are owned, each at home in a habitat, and the hatchery is empty.
    const std::string saved = Saved();
    EXPECT_NE(saved.find(R"("hatching":{"dragonHatchingId":0,)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"({"id":107,"current_step":1,"pending_progress":false)"), std::string::npos) << saved;
    for (int dragon = 1; dragon <= 18; ++dragon) {
        EXPECT_NE(saved.find("{\"id\":" + std::to_string(dragon) + ",\"level\":"), std::string::npos) << dragon;
        EXPECT_TRUE(std::regex_search(saved, std::regex("\"dragon\":" + std::to_string(dragon) + "[,}]")))
            << dragon << " has no home\n"
            << saved;
    }
}
