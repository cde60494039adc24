#pragma once

#include "game/meta/map/elements/clickable_tooltip_controller.h"

class HatchingManager;

/// The badge above the hatchery: a clock and a countdown, and then a tick.
class HatchingTooltipController final : public ClickableTooltipController {
public:
    static void Describe(Velder::TypeBuilder<HatchingTooltipController>& type);

    void UpdateState(const Velder::Ref<HatchingManager>& hatchingManager);

private:
    void Update() override;

    Velder::Ref<Velder::VelderEntity> _clock;
    Velder::Ref<Velder::VelderEntity> _tick;
    Velder::Weak<HatchingManager> _hatchingManager;
    /// From then on the badge stays as it is.
    bool _isReadyToCollect = false;
};
