#pragma once

// The connection hands the player on to the chat rooms, so the interface lives with it.
#include "framework/realtime/players/i_player_data.h"
