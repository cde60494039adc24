#include "framework/device/alert/alert_installer.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/device/alert/native/android_alert_view.h"
#include "framework/device/alert/native/ios_alert_view.h"
#include "framework/scriptevents/bridges/alert_bridge.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Alert {
namespace {

Ref<IAlertView> CreateAlertView(IResolutionContainer& container) {
    if (Application::Settings().platform != RuntimePlatform::IPhonePlayer) {
        return Make<AlertView>();
    }
    const Ref<IosAlertView> alert = Make<IosAlertView>();
    alert->NativeHandler = container.Resolve<Utils::NativeCallsHandler>();
    return alert;
}

Ref<ScriptEvents::IScriptEventsBridge> CreateBridge(IResolutionContainer& container) {
    return Make<ScriptEvents::AlertBridge>(container.Resolve<IAlertView>());
}

} // namespace

VELDER_REGISTER(AlertInstaller);

void AlertInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IAlertView>().ToMethod(&CreateAlertView);
    container.Bind<IDisposable>().ToLookup<IAlertView>();
    container.Bind<ScriptEvents::IScriptEventsBridge>().ToMethod(&CreateBridge);
}

} // namespace Tessaro::Alert
