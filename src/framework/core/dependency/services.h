#pragma once

#include "framework/core/dependency/resolution_container.h"
#include "framework/core/singleton/velder_behaviour_singleton.h"

namespace Velder {
struct Scene;
enum class LoadSceneMode;
} // namespace Velder

namespace Tessaro::Dependency {

class DependencyContainer;
class IInstaller;
class InitializableManager;

/// Owns the application's container. Code outside the installers finds its services here:
/// `Services::Resolve<IAppEvents>()`.
class Services final : public Utils::VelderBehaviourSingleton<Services> {
public:
    template <class T>
    static Held<T> Resolve(const BindingTag& tag = {}) {
        return Container().Resolve<T>(tag);
    }
    template <class T>
    static Held<T> Resolve(const BindingTag& tag, const Held<T>& def) {
        return Container().Resolve<T>(tag, def);
    }
    template <class T>
    static std::vector<Held<T>> ResolveList(const BindingTag& tag = {}) {
        return Container().ResolveList<T>(tag);
    }

    void Install(const std::vector<Velder::Ref<IInstaller>>& installers);
    void Install(const Velder::Ref<IInstaller>& installer);
    /// Initialises what was bound as `IInitializable` since the last time.
    void Initialize();
    /// Makes the next `Install` or `Initialize` tear everything down and begin again from the global installers.
    void Clear() { _requiresGlobalInstall = true; }

private:
    static IResolutionContainer& Container();

    void SingletonAwakened() override;
    void SingletonStarted() override;
    void OnSceneLoaded(const Velder::Scene& scene, Velder::LoadSceneMode mode);

    void CheckInitialization();
    void InstallGlobalDependencies();
    void Dispose();

    Velder::Ref<DependencyContainer> _container;
    Velder::Ref<InitializableManager> _initializables;
    bool _requiresGlobalInstall = true;
};

} // namespace Tessaro::Dependency
