/*
 * Keeps one 32-bit mask per layer and answers whether two layers meet. Writes set or clear both
 * halves of a pair, so the masks stay symmetric.
 */
#include "host/physics/layer_collision_matrix.h"

#include "engine/core/exception.h"

#include <string>

namespace Host {

namespace {

int Checked(int layerIdx) {
    if (layerIdx < 0 || layerIdx >= LayerCollisionMatrix::numLayers) {
        throw Velder::OutOfRangeException("Collision layer " + std::to_string(layerIdx) + " is outside 0 to 31");
    }
    return layerIdx;
}

std::int32_t Bit(int layerIdx) {
    // The mask keeps the shift in range: index 33 gives bit 1. Shifting an unsigned one lets layer
    // 31 reach the sign bit.
    return static_cast<std::int32_t>(1u << (static_cast<unsigned>(layerIdx) & 31u));
}

} // namespace

bool LayerCollisionMatrix::IsCollisionEnabled(int layerIdxA, int layerIdxB) const {
    const int a = Checked(layerIdxA);
    const int b = Checked(layerIdxB);
    return a == b || (masks[a] & Bit(b)) != 0 || (masks[b] & Bit(a)) != 0;
}

void LayerCollisionMatrix::SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable) {
    const int a = Checked(layerIdxA);
    const int b = Checked(layerIdxB);
    // A layer's own bit is never stored, because the query answers true for equal indices without
    // reading the masks.
    if (a == b) {
        return;
    }
    if (enable) {
        masks[a] |= Bit(b);
        masks[b] |= Bit(a);
    } else {
        masks[a] &= ~Bit(b);
        masks[b] &= ~Bit(a);
    }
}

bool LayerCollisionMatrix::IsMaskCollisionEnabled(std::int32_t mask, int layerIdx) {
    return (mask & Bit(layerIdx)) != 0;
}

} // namespace Host
