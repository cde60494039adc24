/*
 * Points the scheduler and the coroutine runner at the same bound `VelderUpdateRunner` and listens
 * for three updateable interfaces, so that resolved services are passed on to that scheduler. The
 * installer also binds itself as an `IInitializable`, and its `Initialize` resolves the scheduler
 * without waiting for a first updateable service.
 */
#include "framework/core/installers/base_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/collections/native/native_calls_handler.h"
#include "framework/core/scheduling/runners/velder_update_runner.h"

using namespace Velder;
using namespace Tessaro::Dependency;
using namespace Tessaro::Utils;

namespace Tessaro::Base {
namespace {

Ref<NativeCallsHandler> CreateNativeCallsHandler(IResolutionContainer& container) {
    // Native messages are addressed to an entity by its name.
    const auto entity = VelderEntity::Create("NativeCallsHandler");
    DontDestroyOnLoad(entity);
    entity->GetTransform()->SetParent(container.Resolve<Transform>());
    return entity->AddComponent<NativeCallsHandler>();
}

// Looks the scheduler up at each call, so the listeners hold no reference to it.
template <class Updateable>
void Schedule(IResolutionContainer& container, const Ref<Updateable>& service) {
    container.Resolve<IUpdateScheduler>()->Add(service);
}

} // namespace

VELDER_REGISTER(BaseInstaller);

void BaseInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.BindVelderComponent<VelderUpdateRunner>();
    container.Bind<ICoroutineRunner>().ToLookup<VelderUpdateRunner>();
    container.Bind<IUpdateScheduler>().ToLookup<VelderUpdateRunner>();
    container.Bind<NativeCallsHandler>().ToMethod(&CreateNativeCallsHandler);

    // One listener for each interface, as each instantiation of `Schedule` hands the scheduler its
    // own handle type.
    container.Listen<IUpdateable>().Then(&Schedule<IUpdateable>);
    container.Listen<IDeltaUpdateable<>>().Then(&Schedule<IDeltaUpdateable<>>);
    container.Listen<IDeltaUpdateable<int>>().Then(&Schedule<IDeltaUpdateable<int>>);
}

void BaseInstaller::Initialize(IResolutionContainer& container) {
    container.Resolve<IUpdateScheduler>();
}

} // namespace Tessaro::Base
