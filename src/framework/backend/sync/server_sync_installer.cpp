/*
 * Registers the command queue with the container, either the real one or an empty one, and fills
 * the real one from `Settings` and other services. Making it resolves only the scheduler and the
 * HTTP client; services that may lead back to the queue wait for the set-up. `UseEmpty` is read
 * while the bindings are installed, the other settings when the queue is set up, so the installer
 * has to be there until then.
 */
#include "framework/backend/sync/server_sync_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/command_queue.h"
#include "framework/backend/sync/empty_command_queue.h"
#include "framework/backend/sync/server/stc_command.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/scriptevents/bridges/server_bridges.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::ServerSync {
namespace {

Ref<ScriptEvents::ServerSyncBridge> CreateBridge(IResolutionContainer& container) {
    return Make<ScriptEvents::ServerSyncBridge>(container.Resolve<ICommandQueue>());
}

} // namespace

void ServerSyncInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
    type.Field("IgnoreResponses", &SettingsData::IgnoreResponses);
    type.Field("SendInterval", &SettingsData::SendInterval);
    type.Field("MaxOutOfSyncInterval", &SettingsData::MaxOutOfSyncInterval);
    type.Field("Timeout", &SettingsData::Timeout);
    type.Field("BackoffMultiplier", &SettingsData::BackoffMultiplier);
    type.Field("PingEnabled", &SettingsData::PingEnabled);
}

void ServerSyncInstaller::InstallBindings(IBindingContainer& container) {
    // The empty queue gets no script bridge and none of the other settings.
    if (Settings.UseEmpty) {
        container.Bind<ICommandQueue>().ToSingle<EmptyCommandQueue>();
    } else {
        // Set up once it is bound: the event tracker that the set-up resolves gets this queue in turn.
        container.Bind<ICommandQueue>().ToMethod(this, &ServerSyncInstaller::CreateQueue,
                                                 &ServerSyncInstaller::SetupQueue);
        container.Bind<ScriptEvents::ServerSyncBridge>().ToMethod(&CreateBridge);
        container.Bind<ScriptEvents::IScriptEventsBridge>().ToLookup<ScriptEvents::ServerSyncBridge>();
    }
    // Looks up the queue instead of making another, so that whoever goes through the disposables
    // reaches the same instance.
    container.Bind<IDisposable>().ToLookup<ICommandQueue>();
    container.Bind<CommandReceiver>().ToSingle();
}

Ref<CommandQueue> ServerSyncInstaller::CreateQueue(IResolutionContainer& container) {
    return Make<CommandQueue>(container.Resolve<Utils::IUpdateScheduler>(), container.Resolve<Network::IHttpClient>());
}

void ServerSyncInstaller::SetupQueue(IResolutionContainer& container, const Ref<CommandQueue>& queue) {
    queue->IgnoreResponses = Settings.IgnoreResponses;
    queue->SetSendInterval(Settings.SendInterval);
    queue->MaxOutOfSyncInterval = Settings.MaxOutOfSyncInterval;
    queue->Timeout = Settings.Timeout;
    queue->BackoffMultiplier = Settings.BackoffMultiplier;
    queue->SetPingEnabled(Settings.PingEnabled);
    queue->SetAppEvents(container.Resolve<AppEvents::IAppEvents>());
    // Without a tracker, `TrackSystemEvent` is left as it was.
    if (const Ref<ServerEvents::IEventTracker> tracker = container.Resolve<ServerEvents::IEventTracker>()) {
        // The tracker is given the queue in its own set-up, so a strong reference here could keep
        // both alive for good. Once the tracker is gone, the event is dropped and `done` isn't
        // called.
        const Weak<ServerEvents::IEventTracker> weakTracker = tracker;
        queue->TrackSystemEvent = {queue, [weakTracker](const std::string& name, const auto& data, const auto& done) {
                                       if (const Ref<ServerEvents::IEventTracker> tracking = weakTracker) {
                                           tracking->TrackSystemEvent(name, data, done);
                                       }
                                   }};
    }
    queue->LoginData = container.Resolve<Login::ILoginData>();
    // Handlers that other services register on the shared receiver are the ones that the queue's
    // commands reach.
    queue->CommandReceiver = container.Resolve<CommandReceiver>();
    GameLoading::GameErrorHandlerExtensions::Setup(container.Resolve<GameLoading::IGameErrorHandler>(), queue);
}

} // namespace Tessaro::ServerSync
