#pragma once

#include "game/match3/board/slot.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/session_info.h"
#include "support/engine_test.h"

#include <string>
#include <vector>

namespace Testing {

/// A level scene of test templates: cells, the plain chip, a generator, a line piece, the swap rule and a goal
/// that counts any chip. Boards are drawn as rows of letters, the top row first: R G B Y P O are chips of a colour,
/// U the universal chip, L the line piece, '-' an empty cell and '.' no cell.
class RulesTest : public EngineTest {
protected:
    RulesTest();
    ~RulesTest() override;

    /// A board without a session, every cell in play.
    void DrawBoard(const std::vector<std::string>& rows);
    /// A level document of the drawn board; generators stand on the top row when asked.
    std::string LevelDocument(const std::vector<std::string>& rows, int moves, int goalCount, bool generators,
                              int colors = 4) const;
    /// The same with goal records of one's own.
    std::string LevelDocument(const std::vector<std::string>& rows, int moves, const std::string& goals,
                              bool generators, int colors = 4) const;
    /// Starts a session of the document through the test entry, as the session owner would.
    void StartLevel(const std::string& document);
    [[nodiscard]] bool RunUntilMode(PlayingMode mode, float seconds = 30);

    Velder::Ref<Slot> At(int x, int y) const { return Slot::all.GetOr({x, y}); }
    ItemColor ColorAt(int x, int y) const;
    Velder::Ref<MatchThreeSwapRule> Rule() const { return SessionInfo::current->rule.As<MatchThreeSwapRule>(); }

    Velder::Ref<MatchThreeSwapRule> rule;
    /// Owns the listeners that tests add to board events.
    Velder::Object listener;
};

} // namespace Testing
