// The framework seeds the engine's generator from the device's entropy the first time that it draws a number, which
// in a game test happens somewhere inside the level or the login. Drawing once before any test begins spends that
// seeding, so that the seed that a test or its fixture sets is the one that the game plays with.
#include "framework/core/random/random_utils.h"

namespace {

[[maybe_unused]] const int seededBeforeTheTests = Tessaro::Utils::RandomUtils::Range(0, 1);

} // namespace
