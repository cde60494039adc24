#pragma once

// All of the kit's `Utils` at once.
#include "game/match3/kit/grid/int2.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/utils/routine_utils.h"
#include "game/match3/kit/utils/text_utils.h"
#include "game/match3/kit/utils/transform_utils.h"
