/*
 * Registers Vibration with the engine's reflection; its behaviour is in the header.
 */
#include "game/match3/effects/players/vibration.h"

#include "engine/core/reflection/type_builder.h"

VELDER_REGISTER(Vibration);
