/*
 * Tells the dependency container how to make the application events and their bridge to the
 * scripts. Two factories resolve what each constructor needs, and the bridge's factory relies on
 * the binding of IAppEvents. The general interfaces are bound as lookups of these two, not with
 * factories of their own.
 */
#include "framework/device/appevents/app_events_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/device/appevents/tessaro_app_events.h"
#include "framework/scriptevents/bridges/app_events_bridge.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::AppEvents {
namespace {

Ref<IAppEvents> CreateAppEvents(IResolutionContainer& container) {
    // The container must be able to resolve a Transform, which this installer does not bind.
    return Make<TessaroAppEvents>(container.Resolve<Transform>());
}

Ref<ScriptEvents::AppEventsBridge> CreateBridge(IResolutionContainer& container) {
    return Make<ScriptEvents::AppEventsBridge>(container.Resolve<IAppEvents>());
}

} // namespace

VELDER_REGISTER(AppEventsInstaller);

void AppEventsInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IAppEvents>().ToMethod(&CreateAppEvents);
    container.Bind<IDisposable>().ToLookup<IAppEvents>();
    container.Bind<ScriptEvents::AppEventsBridge>().ToMethod(&CreateBridge);
    container.Bind<ScriptEvents::IScriptEventsBridge>().ToLookup<ScriptEvents::AppEventsBridge>();
}

} // namespace Tessaro::AppEvents
