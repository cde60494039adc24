/*
 * Chooses what stands behind IAlertView and connects drawn alerts to the game's UI.
 * InstallBindings sets the static show and hide delegates, binds either a platform view or a drawn
 * one, and builds the script bridge on top of that same binding. Initialize later picks up the
 * screen stack if there is one, and showing a drawn alert depends on whether that stack is still
 * alive.
 */
#include "framework/device/alert/alert_installer.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/device/alert/native/android_alert_view.h"
#include "framework/device/alert/native/ios_alert_view.h"
#include "framework/device/alert/velder/velder_alert_view.h"
#include "framework/device/alert/velder/velder_alert_view_controller.h"
#include "framework/scriptevents/bridges/alert_bridge.h"
#include "framework/ui/control/views/ui_stack_controller.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Alert {
namespace {

// The choice is made at run time from the platform setting: the iPhone player gets the iOS view,
// and every other platform gets AlertView.
Ref<IAlertView> CreateAlertView(IResolutionContainer& container) {
    if (Application::Settings().platform != RuntimePlatform::IPhonePlayer) {
        return Make<AlertView>();
    }
    const Ref<IosAlertView> alert = Make<IosAlertView>();
    // Resolved on this branch alone, so other platforms can do without a binding for the handler.
    alert->NativeHandler = container.Resolve<Utils::NativeCallsHandler>();
    return alert;
}

Ref<ScriptEvents::AlertBridge> CreateAlertBridge(IResolutionContainer& container) {
    return Make<ScriptEvents::AlertBridge>(container.Resolve<IAlertView>());
}

} // namespace

void AlertInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseNativeAlert", &SettingsData::UseNativeAlert);
    type.Field("VelderAlertViewPrefab", &SettingsData::VelderAlertViewPrefab);
}

void AlertInstaller::Describe(TypeBuilder<AlertInstaller>& type) {
    type.Field("Settings", &AlertInstaller::Settings);
}
VELDER_REGISTER(AlertInstaller);

void AlertInstaller::InstallBindings(IBindingContainer& container) {
    // The delegates are static and point at this installer. It has to outlive their use, and a
    // second installer would replace them for all drawn alerts.
    VelderAlertView::ShowDelegate = {this, &AlertInstaller::ShowVelderAlert};
    VelderAlertView::HideDelegate = {this, &AlertInstaller::HideVelderAlert};
    if (Settings.UseNativeAlert) {
        container.Bind<IAlertView>().ToMethod(&CreateAlertView);
    } else {
        // The drawn view is made right here with the prefab set at this moment, whereas the native
        // one is left to a factory.
        container.Bind<IAlertView>().ToInstance(Make<VelderAlertView>(Settings.VelderAlertViewPrefab));
    }
    // Disposal goes through the alert's own binding, so no separate view is registered for it.
    container.Bind<IDisposable>().ToLookup<IAlertView>();
    container.Bind<ScriptEvents::AlertBridge>().ToMethod(&CreateAlertBridge);
    container.Bind<ScriptEvents::IScriptEventsBridge>().ToLookup<ScriptEvents::AlertBridge>();
    // Resolving has to wait until Initialize, which is given a resolution container; the one here
    // just takes bindings.
    container.Bind<IInitializable>().ToInstance(this);
}

void AlertInstaller::Initialize(IResolutionContainer& container) {
    // The stack is optional, so the binding is checked before it is resolved. A stack that is
    // already known and alive is kept.
    if (!_stackController && container.HasBinding<GUIControl::UIStackController>()) {
        _stackController = container.Resolve<GUIControl::UIStackController>();
    }
}

void AlertInstaller::ShowVelderAlert(const Ref<VelderEntity>& object) {
    const Ref<GUIControl::UIViewController> controller = object->GetComponent<GUIControl::UIViewController>();
    // An object without a view controller is left alone, and nothing is reported.
    if (!controller) {
        return;
    }
    // Set before the branch, so it holds for both ways of showing.
    controller->IsFullScreen = false;
    // The weak reference is turned into a strong one for the length of the push. If the stack was
    // never found or is gone, the controller shows by itself.
    if (const Ref<GUIControl::UIStackController> stack = _stackController) {
        stack->Push(controller, true);
    } else {
        controller->Show();
    }
}

void AlertInstaller::HideVelderAlert(const Ref<VelderEntity>& object) {
    // Closing goes through the controller alone, whichever way the alert was shown.
    if (const Ref<GUIControl::UIViewController> controller = object->GetComponent<GUIControl::UIViewController>()) {
        controller->Close();
    }
}

} // namespace Tessaro::Alert
