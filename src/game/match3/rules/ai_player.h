#pragma once

#include "engine/core/object.h"
#include "engine/scene/routine.h"
#include "game/match3/rules/match_three_swap_rule.h"

#include <functional>
#include <vector>

class ILevelGoal;
class SessionInfo;

/// Plays a level by itself, for tests and for watching.
class AIPlayer : public Velder::Object {
public:
    /// A fresh player of the first kind that suits the session, or null.
    static Velder::Ref<AIPlayer> Create(const Velder::Ref<SessionInfo>& session);

    virtual bool IsSuitableFor(const Velder::Ref<SessionInfo>& session) const = 0;
    /// Plays until the object that runs it goes.
    virtual Velder::Routine Work(Velder::Ref<SessionInfo> session) = 0;
};

/// Whenever the swap rule waits for a move, swaps the move that does the most for the goals still open.
class MatchThreeSwapAIPlayer final : public AIPlayer {
public:
    bool IsSuitableFor(const Velder::Ref<SessionInfo>& session) const override;
    Velder::Routine Work(Velder::Ref<SessionInfo> session) override;

    /// Adds to each move's solution what its pieces' cells are worth to the goals still open, and gives the move of
    /// the highest worth, the first of equals, among those whose cells take a tap; null when there is none.
    static const MatchThreeSwapRule::Move* ChooseMove(std::vector<MatchThreeSwapRule::Move>& moves,
                                                      const std::vector<Velder::Ref<ILevelGoal>>& goals);
};
