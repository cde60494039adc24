#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"

namespace Tessaro::GUIControl {
class TQText;
}

/// A label that shows how many hammers the player holds.
class ItemCounter : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ItemCounter>& type);

    /// Every counter on screen reads its item again.
    static void RefreshAll();
    void Refresh();

    /// The board scene clears it when it unloads.
    static inline Velder::Event<> refresh;

private:
    void Awake() override;
    void OnEnable() override;

    Velder::Ref<Tessaro::GUIControl::TQText> _label;
};
