#pragma once

#include "engine/scene/routine.h"

class SessionInfo;

namespace Velder {
class VelderEntity;
}

/// What the steps of a mentor's dialogue ask of the running level, in one place.
namespace MentorLevel {

/// The level's goals are being presented before play.
bool GoalsAnimating();
/// Keeps an overlay hidden while the goals are presented, and shows it again afterwards when it was on.
Velder::Routine HiddenWhileGoalsAnimate(Velder::Ref<Velder::VelderEntity> overlay);
/// Switches the display's boosters on or off, when the level has a display.
void SetBoostersActive(bool active);
/// Waits until the board has gone through its fall after a move and waits for the next one.
Velder::Routine WaitUntilSettled(Velder::Ref<SessionInfo> session);
/// Waits until the board waits for a move again, after one that has been counted already: it leaves the wait in the
/// frame in which it counts it.
Velder::Routine WaitUntilWaitingAgain(Velder::Ref<SessionInfo> session);

/// Tells whether the player has made a move or used a booster since it was made.
class NextMove {
public:
    explicit NextMove(const Velder::Ref<SessionInfo>& session);

    bool HasHappened() const;

private:
    friend NextMove TakeMoveBegunDuringALine(const Velder::Ref<SessionInfo>& session);

    Velder::Ref<SessionInfo> _session;
    int _moves = 0;
    int _boosters = 0;
};

/// A line's bubble hands the press that begins the move the lesson shows on to the board: the move that the press
/// makes is the one that the next wait for a move waits for, though it may be counted before that wait begins.
void NoteMoveBegunDuringALine(const Velder::Ref<SessionInfo>& session);
/// The move since the press that a line handed on, and forgets that press; or, when no line handed one on in this
/// session, the next move from now.
NextMove TakeMoveBegunDuringALine(const Velder::Ref<SessionInfo>& session);

} // namespace MentorLevel
