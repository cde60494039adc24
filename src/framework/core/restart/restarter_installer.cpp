/*
 * Binds the default restarter through a factory, which resolves the app events service when it
 * makes the restarter, not while the bindings are being installed.
 */
#include "framework/core/restart/restarter_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/restart/restarter.h"
#include "framework/device/appevents/i_app_events.h"

using namespace Tessaro;
using namespace Tessaro::Dependency;

VELDER_REGISTER(RestarterInstaller);

void RestarterInstaller::InstallBindings(IBindingContainer& container) {
    container.BindDefault<Restart::IRestarter>().ToMethod([](IResolutionContainer& services) {
        return Velder::Make<Restart::DefaultRestarter>(services.Resolve<AppEvents::IAppEvents>());
    });
}
