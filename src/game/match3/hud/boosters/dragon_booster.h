#pragma once

#include "engine/scene/velder_behaviour.h"

class DragonTypeModel;
class ElementsTypeModel;

/// The dragon beside the board: matching its colours charges it, and when full it throws special pieces.
class DragonBooster final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DragonBooster>& type);

    /// Once, before the first frame: which dragon, its elements' icons, and how fast it charges.
    void Initialize(const Velder::Ref<DragonTypeModel>& dragonTypeModel, const Velder::Ref<ElementsTypeModel>& elements,
                    float chipsMultiplier);
};
