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

/// Tells whether the player has made a move or used a booster since it was made.
class NextMove {
public:
    explicit NextMove(const Velder::Ref<SessionInfo>& session);

    bool HasHappened() const;

private:
    Velder::Ref<SessionInfo> _session;
    int _moves = 0;
    int _boosters = 0;
};

} // namespace MentorLevel
