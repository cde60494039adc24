#pragma once

#include "game/meta/dragons/breeding/breeding_model.h"

struct BreedingStartedEvent {
    int DragonBreedId = -1;
};

/// The timer has run out.
struct BreedingFinishedEvent {
    int DragonBreedId = -1;
    BreedingModel::BreedingStateEnum BreedingStateEvent = BreedingModel::BreedingStateEnum::EMPTY;
};

/// The egg has moved to the hatchery.
struct BreedingCollectEvent {
    int DragonBreedId = -1;
};
