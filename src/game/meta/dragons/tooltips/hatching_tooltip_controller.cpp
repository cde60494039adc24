/*
 * Shows how far the hatching manager has come, as a countdown and then as a text for the finished
 * egg. UpdateState stores the manager weakly and chooses between clock and tick; Update polls it,
 * and calls UpdateState itself when the egg is ready. From that moment Update returns early.
 */
#include "game/meta/dragons/tooltips/hatching_tooltip_controller.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "game/meta/dragons/hatching/hatching_manager.h"

using namespace Velder;
using State = HatchingModel::HatchingStateEnum;
namespace TimeUtils = Tessaro::Utils::TimeUtils;

VELDER_REGISTER(HatchingTooltipController);

void HatchingTooltipController::Describe(TypeBuilder<HatchingTooltipController>& type) {
    type.Field("_clock", &HatchingTooltipController::_clock);
    type.Field("_tick", &HatchingTooltipController::_tick);
}

void HatchingTooltipController::UpdateState(const Ref<HatchingManager>& hatchingManager) {
    _hatchingManager = hatchingManager;
    // Without a manager the egg counts as not ready, so the clock is shown.
    const bool ready = hatchingManager && hatchingManager->HatchingState() == State::PENDING_TO_COLLECT;
    _clock->SetActive(!ready);
    _tick->SetActive(ready);
}

void HatchingTooltipController::Update() {
    const Ref<HatchingManager> hatching = _hatchingManager;
    if (!hatching || _isReadyToCollect) {
        return;
    }
    switch (hatching->HatchingState()) {
    case State::HATCHING: {
        const std::int64_t remaining = hatching->TimestampHatchingFinish() - TimeUtils::Timestamp();
        // The finish may already have passed while the state still says HATCHING. With a finish of
        // 100 and a time of 103 the remainder is -3, and the countdown shows 0.
        UpdateText(TimeUtils::FormatTime(std::max<std::int64_t>(remaining, 0), true));
        break;
    }
    case State::PENDING_TO_COLLECT: {
        // Set first and for good, so the localization is resolved and the text written a single
        // time.
        _isReadyToCollect = true;
        UpdateState(hatching);
        const Ref<Tessaro::Locale::Localization> localization =
            Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>();
        UpdateText(localization->Get("LID_HATCH_TOOLTIP"));
        break;
    }
    case State::EMPTY:
        break;
    }
}
