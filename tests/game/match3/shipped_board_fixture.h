#pragma once

#include "game/match3/board/slot.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/session_info.h"
#include "support/engine_test.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DragonTypeModel;
class LevelDesign;

namespace Testing {

/// The dragon beside the board, to be spawned: its count, its ring and the ring's target.
inline constexpr const char* DragonWidget = R"(
RectTransform: {}
DragonBooster: { _chipsNumberLbl: Count, _radialBar: Bar, _radialBarCurrentState: Shown, _easeType: OutQuad }
children:
  Count: { Label: {}, ZarnTextPro: {} }
  Bar: { Image: {} }
  Shown: { Image: {} }
)";

/// A dragon of fire and water for that widget, whose ring is full after `chips` pieces.
Velder::Ref<DragonTypeModel> FireAndWaterDragon(int chips);

/// A board of the shipped templates and swap rule. Boards are drawn as rows of letters, the top row first: R G B Y
/// P O are plain chips of a colour, H and V line rockets, X the area bomb, C the colour bomb, A the airplane, S a
/// stone, '-' an empty cell and '.' no cell.
class ShippedBoardTest : public EngineTest {
public:
    /// Takes the board down with whatever its pieces left behind, as leaving a level does.
    static void ClearBoard();

protected:
    using Cells = std::set<std::pair<int, int>>;

    ShippedBoardTest();
    ~ShippedBoardTest() override;

    /// A level document of the drawn board, with a goal that is never reached.
    static std::string Document(const std::vector<std::string>& rows, int moves = 20);
    /// Builds the board under a session whose rule stands still.
    [[nodiscard]] bool Build(const std::vector<std::string>& rows);
    /// Starts the level of the drawn board through the test entry and waits for the first move.
    [[nodiscard]] bool Start(const std::vector<std::string>& rows, int moves = 20);
    [[nodiscard]] bool RunUntilMode(PlayingMode mode, float seconds = 30);

    /// The shipped level of that number, or null when it does not read.
    static Velder::Ref<LevelDesign> LoadShipped(int number);
    /// Lets the automatic player take the level through the test entry to its end; says whether it was won. As in
    /// the game, the goals panel comes up once the board is built: some goals count only from then on.
    bool Autoplay(const Velder::Ref<LevelDesign>& design);
    /// Starts a run of a level as the game starts each level, so that a process that plays many runs plays each one
    /// as it plays alone: the wall clock where the test began (the end of a level seeds the engine's random source
    /// from it), the game's clocks from zero (a clock that has run on rounds the moments that the board compares
    /// otherwise, and the dragon's ring fills by the time since the scene loaded), the engine's random source at
    /// `seed`, a level HUD of its own (one kept from the run before has its panel up already, and the board would not
    /// wait for its entrance) and the device's identity made, as the first start makes it before any level (made
    /// during a run, it would take a number from the board's random source).
    void BeginRun(std::uint64_t seed);
    /// Takes the run's level down with its HUD and whatever its pieces left behind, as leaving the level does.
    void EndRun();
    /// For the run begun last: each time the level runs out of moves with its goals not met, five more are bought
    /// as the out-of-moves offer's purchase buys them, at most `most` times.
    void BuyMovesWhenOut(int most);
    /// Starts the level through the test entry, with the automatic player when asked, and waits until it plays;
    /// the session, or null when it did not come to play.
    Velder::Ref<SessionInfo> Play(const Velder::Ref<LevelDesign>& design, bool automatic = true);

    Velder::Ref<MatchThreeSwapRule> Rule() const { return SessionInfo::current->rule.As<MatchThreeSwapRule>(); }
    Velder::Ref<Slot> At(int x, int y) const { return Slot::all.GetOr({x, y}); }
    template <class T = ISlotContent>
    Velder::Ref<T> PieceAt(int x, int y) const {
        const Velder::Ref<Slot> slot = At(x, y);
        return slot ? slot->GetCurrentContent().As<T>() : nullptr;
    }
    /// The cells whose chip a hit has reached.
    Cells Struck() const;
    /// Every cell of the board but these.
    Cells AllBut(const Cells& spared) const;
    /// How many pieces are without a cell of their own and not breaking.
    static std::size_t Astray();
    /// Owns the listeners that tests add to board events.
    Velder::Object listener;

private:
    Velder::Ref<Velder::VelderEntity> _hud;
    int _movesBought = 0;
};

} // namespace Testing
