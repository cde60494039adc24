#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

/// A block that gives a note each time a match beside it is made, and stays.
class MusicGenerator : public IBlock, public INeedToBeSetup, public IGoalExclusive {
public:
    static void Describe(Velder::TypeBuilder<MusicGenerator>& type);
};
