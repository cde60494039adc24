/*
 * Answers the mentor's questions about the running level by polling its mode and its counts of
 * moves and boosters. Its one piece of shared state is the remembered press: the speech bubble
 * notes it, and the next taker clears it.
 */
#include "game/match3/dialogue/mentor_level.h"

#include "engine/scene/velder_entity.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/hud/boosters/booster_panel.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_info.h"

#include <optional>
#include <utility>

using namespace Velder;

namespace MentorLevel {

namespace {

PlayingMode Mode(const Ref<SessionInfo>& session) {
    // Without a session or a rule the mode is NA, which ends none of the waits below.
    return session && session->rule ? session->rule->GetMode() : PlayingMode::NA;
}

/// The counts when a line handed a press on to the board, and in which session.
std::optional<NextMove> moveBegunDuringALine;

} // namespace

bool GoalsAnimating() {
    const Ref<FieldAssistant> field = FieldAssistant::main;
    return field && field->IsGoalsAnimating;
}

Routine HiddenWhileGoalsAnimate(Ref<VelderEntity> overlay) {
    const bool wasOn = overlay->IsActiveSelf();
    overlay->SetActive(false);
    co_yield WaitWhile([] { return GoalsAnimating(); });
    if (wasOn) {
        overlay->SetActive(true);
    }
}

void SetBoostersActive(bool active) {
    const Ref<UIAssistant> hud = UIAssistant::main;
    if (hud && hud->boosterPanel) {
        hud->boosterPanel->ActiveBoosters(active);
    }
}

Routine WaitUntilSettled(Ref<SessionInfo> session) {
    // Just after a move the board may still read as waiting; without this first wait the second
    // could pass before the fall.
    co_yield WaitUntil([&] { return Mode(session) == PlayingMode::Gravity; });
    co_yield WaitUntil([&] { return Mode(session) == PlayingMode::Wait; });
}

Routine WaitUntilWaitingAgain(Ref<SessionInfo> session) {
    co_yield WaitUntil([&] { return Mode(session) == PlayingMode::Wait; });
}

NextMove::NextMove(const Ref<SessionInfo>& session)
    : _session(session), _moves(session->GetMovesCount()), _boosters(session->GetBoostersCount()) {}

bool NextMove::HasHappened() const {
    return _session->GetMovesCount() != _moves || _session->GetBoostersCount() != _boosters;
}

void NoteMoveBegunDuringALine(const Ref<SessionInfo>& session) {
    moveBegunDuringALine.emplace(session);
}

NextMove TakeMoveBegunDuringALine(const Ref<SessionInfo>& session) {
    // Cleared even when the session differs, so a press from another level is dropped. Noted at 7
    // moves and counted as 8 before it is taken, the move has already happened for the taker.
    std::optional<NextMove> begun = std::exchange(moveBegunDuringALine, std::nullopt);
    if (begun && begun->_session == session) {
        return *begun;
    }
    return NextMove(session);
}

} // namespace MentorLevel
