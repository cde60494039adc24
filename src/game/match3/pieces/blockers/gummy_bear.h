#pragma once

#include "game/match3/board/contents/big_object.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

/// A bear under the dirt, freed when every cell above it is clear.
class GummyBear : public IBigModifier, public IGoalExclusive, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<GummyBear>& type);
};
