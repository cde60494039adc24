#pragma once

#include "game/match3/pieces/mixes/i_chip_mix.h"

/// Two line pieces swapped together: lines in the directions of the template, with parallel lines beside them.
class CrossExplosionMix : public IChipMix {
public:
    static void Describe(Velder::TypeBuilder<CrossExplosionMix>& type);

    bool IsHorizontal() const { return left && right && !top && !bottom; }
    bool IsVertical() const { return top && bottom && !left && !right; }

    bool top = false;
    bool topRight = false;
    bool right = false;
    bool bottomRight = false;
    bool bottom = false;
    bool bottomLeft = false;
    bool left = false;
    bool topLeft = false;
};
