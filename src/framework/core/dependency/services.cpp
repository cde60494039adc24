/*
 * Builds the application's container and rebuilds it on demand. Installing and initialising first
 * pass through one check, which, while the flag is set, tears down the old container and runs the
 * global installers on a new one. Waking makes the same check and then subscribes to scene loads,
 * so that services bound by a scene are initialised after it loads.
 */
#include "framework/core/dependency/services.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/global_dependency_configurer.h"
#include "framework/core/dependency/graph/dependency_graph_builder.h"
#include "framework/core/dependency/initializable_manager.h"

using namespace Velder;

namespace Tessaro::Dependency {

VELDER_REGISTER(Services);

IResolutionContainer& Services::Container() {
    // Makes no check of its own: after `Clear` the old container keeps answering until something
    // triggers the rebuild.
    return *Instance()->_container;
}

void Services::Install(const std::vector<Ref<IInstaller>>& installers) {
    CheckInitialization();
    _container->OnPhaseStart(InstallationPhase::Install);
    _container->Install(installers);
    _container->OnPhaseEnd();
}

void Services::Install(const Ref<IInstaller>& installer) {
    Install(std::vector{installer});
}

void Services::Initialize() {
    CheckInitialization();
    _container->OnPhaseStart(InstallationPhase::Initialization);
    _initializables->Initialize();
    _container->OnPhaseEnd();
}

void Services::SingletonAwakened() {
    CheckInitialization();
    // Subscribing has to follow the check, because a teardown removes this handler.
    SceneManager::SceneLoaded().Add(this, &Services::OnSceneLoaded);
}

void Services::SingletonStarted() {
    Initialize();
}

void Services::OnSceneLoaded(const Scene& /*scene*/, LoadSceneMode /*mode*/) {
    // A scene load does not trigger a rebuild by itself; a pending one is left to the next
    // `Install` or `Initialize`.
    if (!_requiresGlobalInstall) {
        Initialize();
    }
}

void Services::CheckInitialization() {
    if (_requiresGlobalInstall) {
        Dispose();
        InstallGlobalDependencies();
    }
}

void Services::InstallGlobalDependencies() {
    _container = Make<DependencyContainer>();
    // The record of calls belongs to one container, so a new container gets a new manager with
    // empty counts.
    _initializables = Make<InitializableManager>(_container);

    _container->OnPhaseStart(InstallationPhase::Global);
    _container->Bind<VelderEntity>().ToInstance(Entity());
    _container->Bind<Transform>().ToGetter<VelderEntity>(
        [](const Ref<VelderEntity>& entity) { return entity->GetTransform(); });
    _container->Bind<Graph::IDependencyGraphBuilder>().ToInstance(_container->DependencyGraphBuilder());
    _container->Install(GlobalDependencyConfigurer::Load());
    _container->OnPhaseEnd();

    // Cleared last, so that an exception in an installer leaves the flag set and the next call
    // starts afresh.
    _requiresGlobalInstall = false;
}

void Services::Dispose() {
    // There is no container yet on the very first pass.
    if (_container) {
        _container->Dispose();
    }
    _container = nullptr;
    _initializables = nullptr;

    for (const auto& behaviour : GetComponents<VelderBehaviour>()) {
        // This behaviour survives the teardown, as it holds the next container.
        if (behaviour.Get() != this) {
            Destroy(behaviour);
        }
    }
    for (const Ref<Transform>& child : GetTransform()->Children()) {
        Destroy(child->Entity());
    }
    SceneManager::SceneLoaded().Remove(this, &Services::OnSceneLoaded);
}

} // namespace Tessaro::Dependency
