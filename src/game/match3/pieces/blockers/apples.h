#pragma once

#include "game/match3/board/contents/big_object.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

/// A tree over four cells whose apples are knocked off one by one.
class Apples : public IBigBlock, public ILayered, public INeedToBeSetup, public IGoalExclusive, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<Apples>& type);
};

/// A target that takes a number of hits and then bursts into pieces.
class ExplodingTarget : public Apples {
public:
    static void Describe(Velder::TypeBuilder<ExplodingTarget>& type);

    /// The hits it takes.
    int hits = 4;
};
