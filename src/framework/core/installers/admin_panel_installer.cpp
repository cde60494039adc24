/*
 * Resolves the event system and drops the result, because the resolving alone is what counts.
 */
#include "framework/core/installers/admin_panel_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/events/event_system.h"

VELDER_REGISTER(AdminPanelInstaller);

void AdminPanelInstaller::Initialize(Tessaro::Dependency::IResolutionContainer& container) {
    container.Resolve<Velder::EventSystem>();
}
