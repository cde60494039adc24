#pragma once

#include "game/match3/board/contents/i_slot_content.h"

/// A stain under the chips that a match on it wipes away.
class Oil : public ISlotModifier, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Oil>& type);
};
