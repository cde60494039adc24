#pragma once

#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"

/// The line rocket: it clears lines in its directions.
class CrossGrayBomb : public IChip, public IBomb, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<CrossGrayBomb>& type);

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
