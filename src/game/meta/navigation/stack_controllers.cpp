/*
 * Registers the two stacks, and gives the popup stack its fade speed before the base class's own
 * loading runs.
 */
#include "game/meta/navigation/stack_controllers.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"

VELDER_REGISTER(ScreensController);
VELDER_REGISTER(PopupsController);

void PopupsController::OnLoad() {
    FadeSpeed = Tessaro::Dependency::Services::Resolve<float>("popup_fade_speed", DefaultFadeSpeed);
    UIStackController::OnLoad();
}
