#pragma once

#include "game/meta/map/elements/clickable_tooltip_controller.h"

class BreedingManager;

/// The badge above the breeding building: hearts and a countdown, and then the egg.
class BreedingTooltipController final : public ClickableTooltipController {
public:
    static void Describe(Velder::TypeBuilder<BreedingTooltipController>& type);

    void UpdateState(const Velder::Ref<BreedingManager>& breedingManager);

private:
    void Update() override;

    Velder::Ref<Velder::VelderEntity> heartsSprite;
    Velder::Weak<BreedingManager> _breedingManager;
    /// From then on the badge stays as it is.
    bool _isReadyToCollect = false;
};
