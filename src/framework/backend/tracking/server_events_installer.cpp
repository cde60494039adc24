/*
 * Registers the event tracker, real or empty, and connects the real one to the services that it
 * uses. The real tracker is made from the scheduler alone, then bound, then given its settings and
 * services, which lets it and the command queue refer to each other. Its concrete type carries the
 * binding, and the interface and the script bridge lead to that one instance.
 */
#include "framework/backend/tracking/server_events_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/crash/breadcrumbs/i_breadcrumb_manager.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/tracking/empty_event_tracker.h"
#include "framework/backend/tracking/tessaro_event_tracker.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/scriptevents/bridges/server_bridges.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::ServerEvents {
namespace {

Ref<ScriptEvents::ServerEventsBridge> CreateBridge(IResolutionContainer& container) {
    return Make<ScriptEvents::ServerEventsBridge>(container.Resolve<IEventTracker>());
}

} // namespace

void ServerEventsInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
    type.Field("AutoStart", &SettingsData::AutoStart);
    type.Field("MaxOutOfSyncInterval", &SettingsData::MaxOutOfSyncInterval);
    type.Field("SendInterval", &SettingsData::SendInterval);
    type.Field("Timeout", &SettingsData::Timeout);
    type.Field("BackoffMultiplier", &SettingsData::BackoffMultiplier);
}

void ServerEventsInstaller::InstallBindings(IBindingContainer& container) {
    // The empty tracker has no script bridge, no services and no other settings.
    if (Settings.UseEmpty) {
        container.Bind<IEventTracker>().ToSingle<EmptyEventTracker>();
    } else {
        // Set up once it is bound: the command queue that the set-up resolves gets this tracker in turn.
        container.Bind<TessaroEventTracker>().ToMethod(this, &ServerEventsInstaller::CreateTracker,
                                                       &ServerEventsInstaller::SetupTracker);
        // A lookup, so that asking for the interface gives the tracker bound above and not a
        // second one with its own pending events.
        container.Bind<IEventTracker>().ToLookup<TessaroEventTracker>();
        container.Bind<ScriptEvents::ServerEventsBridge>().ToMethod(&CreateBridge);
        container.Bind<ScriptEvents::IScriptEventsBridge>().ToLookup<ScriptEvents::ServerEventsBridge>();
    }
    container.Bind<IDisposable>().ToLookup<IEventTracker>();
}

Ref<TessaroEventTracker> ServerEventsInstaller::CreateTracker(IResolutionContainer& container) {
    // With `AutoStart` on, the constructor starts the tracker before the set-up has run.
    // `SendInterval` reaches the scheduler only in `Start`, so the value set later counts from the
    // next start; the timeout takes up its new value with the first successful answer.
    return Make<TessaroEventTracker>(container.Resolve<Utils::IUpdateScheduler>(), Settings.AutoStart);
}

void ServerEventsInstaller::SetupTracker(IResolutionContainer& container, const Ref<TessaroEventTracker>& tracker) {
    tracker->Timeout = Settings.Timeout;
    tracker->MaxOutOfSyncInterval = Settings.MaxOutOfSyncInterval;
    tracker->SendInterval = Settings.SendInterval;
    tracker->BackoffMultiplier = Settings.BackoffMultiplier;
    tracker->HttpClient = container.Resolve<Network::IHttpClient>();
    tracker->DeviceInfo = container.Resolve<Hardware::IDeviceInfo>();
    // This may make the queue, whose own set-up asks for this tracker; that works because the
    // tracker is already bound.
    tracker->CommandQueue = container.Resolve<ServerSync::ICommandQueue>();
    tracker->BreadcrumbManager = container.Resolve<Crash::IBreadcrumbManager>();
    tracker->SetAppEvents(container.Resolve<AppEvents::IAppEvents>());
    tracker->LoginData = container.Resolve<Login::ILoginData>();
    // The error handler is optional; without one the tracker runs all the same.
    if (const Ref<GameLoading::IGameErrorHandler> handler = container.Resolve<GameLoading::IGameErrorHandler>()) {
        GameLoading::GameErrorHandlerExtensions::Setup(handler, Ref<IEventTracker>(tracker));
    }
}

} // namespace Tessaro::ServerEvents
