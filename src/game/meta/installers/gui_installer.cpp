/*
 * Brings up the user interface: it instantiates the root prefab, binds the controllers found
 * inside it and tells the view controller factory how to find and destroy views. Services from
 * elsewhere are attached later in Initialize, once bindings can be resolved. Dispose takes back
 * the factory hooks and the root. The installer also owns the question asked before the app
 * closes, and its two state fields let other code see whether that question is up.
 */
#include "game/meta/installers/gui_installer.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/services.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/scriptevents/bridges/gui_control_bridge.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/tooltips/ui_tooltip_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"
#include "game/meta/economy/popups/settings_controller.h"
#include "game/meta/economy/views/i_model_view_factory.h"
#include "game/meta/economy/views/particles_view_factories.h"
#include "game/meta/hud/notifications/hud_notifications_controller.h"
#include "game/meta/hud/particles/collect_particles_controller.h"
#include "game/meta/map/billboards/billboards_controller.h"

using namespace Velder;
using namespace Tessaro::Dependency;
using namespace Tessaro::GUIControl;
using namespace Tessaro::ScriptEvents;
using Tessaro::AppEvents::IAppEvents;

void GUIInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("PopupAnimationTime", &SettingsData::PopupAnimationTime);
    type.Field("TooltipAnimationTime", &SettingsData::TooltipAnimationTime);
    type.Field("TooltipScreenBoundsDelta", &SettingsData::TooltipScreenBoundsDelta);
}

void GUIInstaller::Describe(TypeBuilder<GUIInstaller>& type) {
    type.Field("Settings", &GUIInstaller::Settings);
}
VELDER_REGISTER(GUIInstaller);

// Strips both suffix words from the type name and then adds the prefix, so a type named
// MapControllerVelder gives "GUI_Map". A prefab must carry exactly the resulting name to be found.
std::string GUIInstaller::GetControllerFactoryPrefabName(const Velder::Type& type) {
    return kUIViewControllerExamplePrefix +
           Strings::Replace(Strings::Replace(type.Name(), kUIViewVelderSuffix, ""), kUIViewControllerSuffix, "");
}

// The result tells whether the view is gone: false means it was kept and can be shown again.
bool GUIInstaller::DestroyController(const Ref<UIViewController>& controller) {
    // The map's settings are made once by their HUD button and shown again at each use: closing them only hides them,
    // and the button destroys them with itself.
    if (const Ref<SettingsController> settings = controller.As<SettingsController>();
        settings && settings->KeptWhenClosed) {
        return false;
    }
    // A missing controller or one whose entity no longer exists leaves nothing to destroy, and
    // still counts as gone.
    if (controller && controller->Entity()) {
        Tessaro::Base::VelderEntityExtension::DestroyAnyway(controller->Entity());
    }
    return true;
}

Ref<VelderEntity> GUIInstaller::CreateHUD(const std::string& name) {
    const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(name);
    // Fails loudly at install time, because the controllers bound afterwards are all searched for
    // under this root.
    if (!prefab) {
        throw InvalidOperationException("Could not load prefab." + name);
    }
    const Ref<VelderEntity> root = Instantiate(prefab);
    root->SetName(prefab->Name());
    // Keeps the root through scene changes, which also means that no scene change will remove it;
    // Dispose has to.
    DontDestroyOnLoad(root);
    return root;
}

// Binds the controller only if the root contains one. The caller gets the same reference back and
// must test it before setting anything on it.
template <class Controller>
Ref<Controller> GUIInstaller::BindFromRoot(IBindingContainer& container) const {
    const Ref<Controller> controller = _root->GetComponentInChildren<Controller>();
    if (controller) {
        container.Bind<Controller>().ToInstance(controller);
    }
    return controller;
}

void GUIInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IDisposable>().ToInstance(this);
    // Bound under its own type as well, so that others can resolve it and ask IsAskingToClose.
    container.Bind<GUIInstaller>().ToInstance(this);
    // The factory is reached through a static call and outlives this object's bindings, so both
    // hooks set here are reset in Dispose.
    UIViewController::Factory().Define(UIViewControllerFactory::DefaultPrefabDelegate(&GetControllerFactoryPrefabName));
    UIViewController::Factory().DefineDestructor(UIViewControllerFactory::DestructorDelegate(&DestroyController));
    container.Bind<float>("popup_animation_time").ToInstance(Settings.PopupAnimationTime);
    container.Bind<float>(UITooltipController::ToolTipAnimationTime).ToInstance(Settings.TooltipAnimationTime);

    // Has to precede the BindFromRoot calls, which search in _root.
    _root = CreateHUD(kGUIRootPrefab);
    if (const auto stack = BindFromRoot<UIStackController>(container)) {
        stack->CloseAppShow = {this, &GUIInstaller::ShowCloseAppAlertView};
    }
    if (const auto tooltips = BindFromRoot<UITooltipController>(container)) {
        tooltips->ScreenBoundsDelta = Settings.TooltipScreenBoundsDelta;
    }
    if (const auto layers = BindFromRoot<UILayersController>(container)) {
        UIViewController::DefaultLayersController = layers;
    }
    BindFromRoot<HUDNotificationsController>(container);

    container.Bind<IScriptEventsBridge>().ToSingle<GUIControlBridge>();
    // The particle view factories are made on resolution and take the layers controller from the
    // container, where BindFromRoot put it.
    container.Bind<IModelViewFactory<UICostParticlesModel>>().ToMethod(
        [](IResolutionContainer& resolver) -> Ref<IModelViewFactory<UICostParticlesModel>> {
            return Make<UICostParticlesViewFactory>(resolver.Resolve<UILayersController>());
        });
    container.Bind<IModelViewFactory<UIRewardParticlesModel>>().ToMethod(
        [](IResolutionContainer& resolver) -> Ref<IModelViewFactory<UIRewardParticlesModel>> {
            return Make<UIRewardParticlesViewFactory>(resolver.Resolve<UILayersController>());
        });
    container.Bind<CollectParticlesController>().ToMethod(&GUIInstaller::CreateCollectParticlesController);
}

Ref<CollectParticlesController> GUIInstaller::CreateCollectParticlesController(IResolutionContainer&) {
    // Through the global entry, which sees the bindings of every installer, not only of this one.
    return Make<CollectParticlesController>(Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>(),
                                            Services::Resolve<BillboardsController>(),
                                            Services::Resolve<IModelViewFactory<UIRewardParticlesModel>>(),
                                            Services::Resolve<IModelViewFactory<UICostParticlesModel>>());
}

// The app events and device info are resolved here and not in InstallBindings, where other
// installers may not have bound them yet. Either controller may be absent from the root, hence the
// tests.
void GUIInstaller::Initialize(IResolutionContainer& container) {
    if (const auto stack = container.Resolve<UIStackController>()) {
        stack->SetAppEvents(container.Resolve<IAppEvents>());
    }
    if (const auto tooltips = container.Resolve<UITooltipController>()) {
        tooltips->DeviceInfo = container.Resolve<Tessaro::Hardware::IDeviceInfo>();
    }
}

void GUIInstaller::Dispose() {
    // An empty delegate replaces each hook, so views made or closed after this no longer go
    // through this installer's functions.
    UIViewController::Factory().Define(UIViewControllerFactory::DefaultPrefabDelegate());
    UIViewController::Factory().DefineDestructor({});
    Destroy(_root);
}

bool GUIInstaller::IsAskingToClose() const {
    // The frame of the answer still counts. If the answer comes in frame 120, this stays true for
    // the rest of 120 and turns false in 121. The initial -1 matches no real frame.
    return _isAskingToClose || _answeredInFrame == Time::FrameCount();
}

void GUIInstaller::ShowCloseAppAlertView() {
    // Backing out must never break the screen it was pressed on, so a question that cannot be asked is dropped.
    try {
        const auto prototype = Services::Resolve<Tessaro::Alert::IAlertView>();
        if (!prototype) {
            return;
        }
        // Sets the flag and reads its former value in one step, so a second press while the
        // question is up does not open another. It comes after the prototype test, since returning
        // there with the flag set would block later questions.
        if (std::exchange(_isAskingToClose, true)) {
            return;
        }
        // Works on a clone, so the title, text and buttons set here do not alter the shared alert.
        const auto alert = prototype->Clone();
        alert->SetTitle("CLOSE APP");
        alert->SetMessage("Do you want to close this app?");
        alert->SetInput(false);
        // The order matters: the callback receives the index, so 0 is "YES" and 1 is "NO".
        alert->SetButtons({"YES", "NO"});
        alert->Show({this, [this](int button) {
                         // The state is settled before the game is told to quit, so it is right
                         // for either answer.
                         _isAskingToClose = false;
                         _answeredInFrame = Time::FrameCount();
                         if (button == 0) {
                             Services::Resolve<IAppEvents>()->KillGame();
                         }
                     }});
    } catch (const std::exception&) {
        // If the alert fails after the flag was set, no answer will come to clear it. Left set, it
        // would make IsAskingToClose stay true and suppress the question from then on.
        _isAskingToClose = false;
    }
}
