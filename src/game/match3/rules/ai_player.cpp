#include "game/match3/rules/ai_player.h"

#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/dialogue.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/session_info.h"

using namespace Velder;

namespace {

bool Playable(int2 coord) {
    const Ref<Slot> slot = Slot::allActive.GetOr(coord);
    return slot && Slot::IsInteractive(slot);
}

struct Kind {
    Ref<AIPlayer> instance;
    Ref<AIPlayer> (*make)();
};

template <class T>
Kind KindOf() {
    return {Make<T>(), [] { return Ref<AIPlayer>(Make<T>()); }};
}

/// One of each kind of player, in the order in which they are asked.
const std::vector<Kind>& Players() {
    static const std::vector<Kind> players{KindOf<MatchThreeSwapAIPlayer>()};
    return players;
}

} // namespace

Ref<AIPlayer> AIPlayer::Create(const Ref<SessionInfo>& session) {
    for (const Kind& kind : Players()) {
        if (kind.instance->IsSuitableFor(session)) {
            return kind.make();
        }
    }
    return nullptr;
}

bool MatchThreeSwapAIPlayer::IsSuitableFor(const Ref<SessionInfo>& session) const {
    return session && session->rule.Is<MatchThreeSwapRule>();
}

const MatchThreeSwapRule::Move* MatchThreeSwapAIPlayer::ChooseMove(std::vector<MatchThreeSwapRule::Move>& moves,
                                                                   const std::vector<Ref<ILevelGoal>>& goals) {
    for (const Ref<ILevelGoal>& goal : goals) {
        if (!goal || goal->IsComplete()) {
            continue;
        }
        for (MatchThreeSwapRule::Move& move : moves) {
            for (const Ref<ISlotContent>& content : move.solution->contents) {
                if (content && content->slot) {
                    move.solution->potential += goal->GetAssess(content->slot);
                }
            }
        }
    }
    const MatchThreeSwapRule::Move* best = nullptr;
    for (const MatchThreeSwapRule::Move& move : moves) {
        // The board refuses a swap of a cell that a dialogue keeps from the player.
        if (!Playable(move.from) || !Playable(move.to)) {
            continue;
        }
        if (!best || move.solution->potential > best->solution->potential) {
            best = &move;
        }
    }
    return best;
}

Routine MatchThreeSwapAIPlayer::Work(Ref<SessionInfo> session) {
    const Ref<MatchThreeSwapRule> rule = session->rule.As<MatchThreeSwapRule>();
    while (true) {
        // A mentor that waits for a tap is answered as a player would, at a reading pace.
        if (Dialogue::IsStarting() || Dialogue::TapForPlayer()) {
            co_yield WaitSeconds{0.5f};
            continue;
        }
        // The goals that open a level stand over the board until they have flown to their panel; a player's hands
        // wait for them.
        const Ref<FieldAssistant> field = FieldAssistant::main;
        if (rule->GetMode() != PlayingMode::Wait || (field && field->IsGoalsAnimating)) {
            co_yield NextFrame{};
            continue;
        }
        std::vector<MatchThreeSwapRule::Move> moves = rule->FindMoves();
        const MatchThreeSwapRule::Move* best = ChooseMove(moves, SessionInfo::current->GetGoals());
        if (best) {
            rule->StartRoutine(rule->SwapByPlayerRoutine(Slot::allActive.GetOr(best->from),
                                                         Slot::allActive.GetOr(best->to), Side::Null));
        }
        co_yield WaitSeconds{1};
    }
}
