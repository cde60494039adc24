/*
 * Keeps a chance per cell, clamped to 0..1, and generates when a random draw falls strictly below
 * it.
 */
#include "game/match3/board/generators/generated_chip_controller.h"

#include "engine/core/random.h"

#include <algorithm>

void GeneratedWithProbability::SetProbabilityMask(int2 position, float probability) {
    _mask.Set(position, std::clamp(probability, 0.f, 1.f));
}

bool GeneratedWithProbability::CanItBeGenerated(int2 position) {
    return Velder::Random::Range(0.f, 1.f) < GetMask(position);
}
