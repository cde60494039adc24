/*
 * Turns boards drawn as letters into level documents, runs them under the game's own session and
 * rule, and takes them down again. Build and Start both go from Document through
 * LevelDesign::FromText into SessionInfo::current; Build then starts just the construction of the
 * field, while Start runs the rule. Shipped levels come in through LoadShipped and are run by Play
 * and Autoplay. Much of the state lies in statics such as SessionInfo::current, Slot::all and
 * Airplane::stack, so one board's leftovers have to be cleared before the next is built.
 */
#include "shipped_board_fixture.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "framework/backend/login/i_login.h"
#include "framework/core/dependency/services.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/bombs/airplane.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/meta/dragons/config/dragon_type_model.h"

#include <cstring>

using namespace Velder;

namespace {

// A letter's place in this string is the colour number written into the level: R gives 0, B gives
// 2, O gives 5.
const char* ColorLetters = "RGBYPO";

std::string ContentOf(char letter) {
    // strchr also finds the terminating zero of the string, so without the second test a zero
    // letter would pass for a colour with number 6.
    if (const char* found = std::strchr(ColorLetters, letter); found && letter != '\0') {
        return R"(<c name="SimpleChip" type="0"><p name="color" value="0" color=")" +
               std::to_string(found - ColorLetters) + R"("/></c>)";
    }
    switch (letter) {
    case 'H':
        return R"(<c name="HorizontalGrayBomb" type="0"/>)";
    case 'V':
        return R"(<c name="VerticalGrayBomb" type="0"/>)";
    case 'X':
        return R"(<c name="GrayBomb" type="0"/>)";
    case 'C':
        return R"(<c name="Cake" type="0"/>)";
    case 'A':
        return R"(<c name="Airplane" type="0"/>)";
    case 'S':
        return R"(<c name="Stone" type="0"/>)";
    default:
        // The empty cell '-' ends here, as does an unknown letter: Document still writes the slot,
        // with nothing in it.
        return {};
    }
}

} // namespace

namespace Testing {

Ref<DragonTypeModel> FireAndWaterDragon(int chips) {
    const Ref<DragonTypeModel> dragon = Make<DragonTypeModel>();
    dragon->Elements = {Element::Fire, Element::Water};
    dragon->ChipsNumber = chips;
    return dragon;
}

ShippedBoardTest::ShippedBoardTest() {
    Spawn("{ base: Match3Rules/Registry }");
    Spawn("{ Project: {} }");
    Spawn("{ FieldAssistant: {} }");
    Spawn("{ active: false, SessionAssistant: {} }");
    Preferences::SetInt("LevelFromEditor", 1);
}

ShippedBoardTest::~ShippedBoardTest() {
    ClearBoard();
    // ClearBoard leaves the slot tables alone, so they are emptied here; being static, they would
    // carry this board's cells into the next test.
    Slot::all.Clear();
    Slot::allActive.Clear();
}

void ShippedBoardTest::ClearBoard() {
    ILiveContent::KillEverything();
    ISlotContent::gravityLockers.clear();
    ISlotContent::rainbowLockers.clear();
    MatchThreeSwapRule::lastSwaped.clear();
    Airplane::stack.clear();
    Airplane::airplaneHitGroup.clear();
    Project::ClearDelegates();
}

void ShippedBoardTest::BeginRun(std::uint64_t seed) {
    if (const Ref<Tessaro::Login::ILogin> login =
            Tessaro::Dependency::Services::Resolve<Tessaro::Login::ILogin>({}, nullptr)) {
        // Called for its effect alone, and before the seed is set, so that whatever it draws does
        // not shift the run's random sequence.
        login->UserId();
    }
    Time::UseSimulatedClock(StartOfTheTest);
    Time::RestartClocks();
    Random::Seed(seed);
    _movesBought = 0;
    _hud = Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"));
}

void ShippedBoardTest::BuyMovesWhenOut(int most) {
    // The rule hears of its mode before it looks at the moves left, so moves bought here carry the level on.
    Project::onPlayingModeChanged.Add(&listener, [this, most](PlayingMode mode) {
        const Ref<SessionInfo> session = SessionInfo::current;
        // Moves are bought at the check for resources, with none left and the goals unmet. With
        // `most` at 2, the first two such checks buy and a third leaves the level as it is; the
        // count starts again in BeginRun.
        if (mode != PlayingMode::ResourceChecking || !session || session->GetMovesCount() >= 1 ||
            session->IsCompletedTarget() || _movesBought >= most) {
            return;
        }
        ++_movesBought;
        ++session->buyMovesCounter;
        session->rule->AddMovements();
    });
}

void ShippedBoardTest::EndRun() {
    Destroy(_hud);
    _hud = nullptr;
    ILiveContent::KillEverything();
    // Two frames pass between the kill and the clearing of the statics, so that routines of the
    // killed pieces can still run out.
    RunFrames(2);
    ClearBoard();
}

std::size_t ShippedBoardTest::Astray() {
    return ILiveContent::GetAll<IChip>([](const Ref<IChip>& chip) { return !chip->slot && !chip->destroying; }).size();
}

std::string ShippedBoardTest::Document(const std::vector<std::string>& rows, int moves) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width, so there must be at least one row, and none may be shorter
    // than the first.
    const int width = static_cast<int>(rows.front().size());
    std::string slots;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            if (rows[row][x] == '.') {
                continue;
            }
            // Rows are drawn from the top while y counts from the bottom: on a board of 7 rows,
            // row 0 becomes y 6 and row 6 becomes y 0.
            slots += "<slot position=\"(" + std::to_string(x) + ", " + std::to_string(height - 1 - row) + ")\">" +
                     ContentOf(rows[row][x]) + "</slot>";
        }
    }
    return "<level type=\"SwapRule\" bonus=\"\" number=\"1\" deep=\"0\" color=\"4\" size=\"(" + std::to_string(width) +
           ", " + std::to_string(height) + ")\" moves=\"" + std::to_string(moves) +
           R"(" path=""><parameters/><goals><goal type="ColorCollectionGoal"><param name="count" value="1" color="100"/>)"
           R"(<param name="count_0" value="999" color="0"/></goal></goals><extensions/><slots>)" +
           slots + "</slots></level>";
}

bool ShippedBoardTest::Build(const std::vector<std::string>& rows) {
    SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(Document(rows)));
    // The session's rule is not run here, so the field's own routine is all that is waited for;
    // false means that it took longer than 5 seconds.
    const RoutineHandle build = FieldAssistant::main->StartRoutine(FieldAssistant::main->CreateField());
    return RunUntil([&] { return !build.IsRunning(); }, 5);
}

bool ShippedBoardTest::Start(const std::vector<std::string>& rows, int moves) {
    SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(Document(rows, moves)));
    SessionInfo::current->rule->Run();
    return RunUntilMode(PlayingMode::Wait);
}

bool ShippedBoardTest::RunUntilMode(PlayingMode mode, float seconds) {
    return RunUntil([&] { return SessionInfo::current->rule && SessionInfo::current->rule->mode == mode; }, seconds);
}

Ref<LevelDesign> ShippedBoardTest::LoadShipped(int number) {
    const Ref<TextAsset> text = Resources::Load<TextAsset>("Levels/level_" + std::to_string(number));
    return text ? LevelDesign::FromText(text->text) : nullptr;
}

Ref<SessionInfo> ShippedBoardTest::Play(const Ref<LevelDesign>& design, bool automatic) {
    Preferences::SetInt("LevelFromEditor", 1);
    if (automatic) {
        LevelAssistant::RunAI();
    }
    SessionInfo::current = Make<SessionInfo>(design);
    SessionInfo::current->rule->Run();
    const Ref<SessionInfo> session = SessionInfo::current;
    return RunUntil([&] { return session->isPlaying; }, 60) ? session : nullptr;
}

bool ShippedBoardTest::Autoplay(const Ref<LevelDesign>& design) {
    const Ref<SessionInfo> session = Play(design);
    EXPECT_TRUE(session) << "level " << design->number;
    if (!session) {
        return false;
    }
    // A run begun as the game begins a level has the goals panel of its HUD.
    const Ref<VelderEntity> panel = _hud ? nullptr : Spawn("{ RectTransform: {}, TargetPanel: {} }");
    // A level still playing after 900 seconds fails the test here, but the panel is taken down and
    // the goals are reported all the same.
    EXPECT_TRUE(RunUntil([&] { return !session->isPlaying; }, 900)) << "level " << design->number;
    if (panel) {
        Destroy(panel);
    }
    return session->IsCompletedTarget();
}

ShippedBoardTest::Cells ShippedBoardTest::Struck() const {
    Cells cells;
    for (const auto& [position, slot] : Slot::all) {
        // A cell without a chip counts as struck whether or not it ever had one, so comparisons
        // suit boards that began full of chips.
        if (const Ref<IChip> chip = slot->Chip(); !chip || chip->destroying) {
            cells.insert({position.x, position.y});
        }
    }
    return cells;
}

ShippedBoardTest::Cells ShippedBoardTest::AllBut(const Cells& spared) const {
    Cells cells;
    for (const auto& [position, slot] : Slot::all) {
        if (!spared.contains({position.x, position.y})) {
            cells.insert({position.x, position.y});
        }
    }
    return cells;
}

} // namespace Testing
