#pragma once

#include "game/match3/kit/content/i_live_content.h"

/// What a won level does with its remaining moves before the win shows.
class CompleteBonus : public ILiveContent {
public:
    static void Describe(Velder::TypeBuilder<CompleteBonus>& type);

    virtual Velder::Routine Logic() = 0;
    virtual bool IsComplete() = 0;
};
