/*
 * Binds `IGamePurchaseStore` to a `TessaroPurchaseStore` over Android billing. Creation and set-up
 * are separate steps: `CreateStore` builds the object with the native calls handler alone, and
 * `SetupStore` then fills in its services from the container.
 */
#include "framework/purchase/purchase_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/purchase/platform/android_purchase_store.h"
#include "framework/purchase/tessaro_purchase_store.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Purchase {

namespace {

Ref<TessaroPurchaseStore> CreateStore(IResolutionContainer& container) {
    return Make<TessaroPurchaseStore>(Make<AndroidPurchaseStore>(*container.Resolve<Utils::NativeCallsHandler>()));
}

// The store reads these fields when it validates, retries and grants. They are not yet set while
// its constructor runs, so the constructor must not rely on them.
void SetupStore(IResolutionContainer& container, const Ref<TessaroPurchaseStore>& store) {
    store->HttpClient = container.Resolve<Network::IHttpClient>();
    store->CommandQueue = container.Resolve<ServerSync::ICommandQueue>();
    store->LoginData = container.Resolve<Login::ILoginData>();
    store->Scheduler = container.Resolve<Utils::IUpdateScheduler>();
    // When the container has no tracker, the callback is left unset. The lambda captures a weak
    // reference, so the store does not keep the tracker alive.
    if (const Weak<ServerEvents::IEventTracker> tracker = container.Resolve<ServerEvents::IEventTracker>()) {
        store->Analytics.TrackEvent = {tracker,
                                       [tracker](const std::string& name, const Ref<Attributes::AttrDic>& data) {
                                           tracker->TrackSystemEvent(name, data);
                                       }};
    }
}

} // namespace

VELDER_REGISTER(PurchaseInstaller);

void PurchaseInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IGamePurchaseStore>().ToMethod(CreateStore, SetupStore);
}

} // namespace Tessaro::Purchase
