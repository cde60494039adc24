#include "game/match3/board/hit_context.h"

#include "game/match3/session/project.h"

HitContext::HitContext(Cells hitters, HitReason reason) : hitterGroup(std::move(hitters.list)), reason(reason) {}

HitContext::HitContext(Cells hitters, Cells hitCells, HitReason reason)
    : group(std::move(hitCells.list)), hitterGroup(std::move(hitters.list)), reason(reason) {
    // Listeners see the blow complete, but before its creator has set a delay.
    Project::onHitSolution.Raise(this);
}
