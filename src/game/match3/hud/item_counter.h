#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"

/// A label that shows how many of an item the player holds.
class ItemCounter : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ItemCounter>& type);

    /// Every counter on screen reads its item again.
    static void RefreshAll();

    static inline Velder::Event<> refresh;
};
