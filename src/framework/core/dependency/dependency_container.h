#pragma once

#include "engine/core/ordered_map.h"
#include "framework/core/dependency/binding_container.h"

#include <functional>

namespace Tessaro::Dependency {

/// Makes and keeps the application's services. Factories, setups, decorators and listeners may all resolve and bind.
///
/// A resolution with all that it leads to is a pass. Setups and listeners run when the pass is over, in the order in
/// which the resolutions began.
class DependencyContainer final : public Velder::Object, public IDependencyContainer, public IDisposable {
public:
    DependencyContainer();
    explicit DependencyContainer(Velder::Ref<Graph::IDependencyGraphBuilder> graphBuilder);
    ~DependencyContainer() override;

    const Velder::Ref<Graph::IDependencyGraphBuilder>& DependencyGraphBuilder() const {
        return _dependencyGraphBuilder;
    }

    using IBaseContainer::HasBinding;
    using IInstallationContainer::HasInstalled;
    using IInstallationContainer::Install;
    using IResolutionContainer::Resolve;

    void Install(const Velder::Ref<IInstaller>& installer) override;
    bool HasInstalled(const Velder::Type& type) const override;
    void OnPhaseStart(InstallationPhase phase) override;
    void OnPhaseEnd() override;

    Velder::Routine ResolveListCoroutine(BindingKey key) override;
    Any Resolve(const BindingKey& key, const Any& def = {}) override;
    bool HasBinding(const BindingKey& key) const override;

    void AddBinding(const Velder::Ref<IBinding>& binding, const BindingKey& key, int priority = 0) override;
    void AddLookup(const BindingKey& fromKey, const BindingKey& toKey) override;
    void AddListener(const Velder::Ref<IListener>& listener, const std::vector<BindingKey>& keys) override;
    void AddDecorator(const Velder::Ref<IDecorator>& decorator, const BindingKey& key, int priority = 0) override;
    void AddDecoratorLookup(const Velder::Ref<IDecorator>& decorator, const BindingKey& fromKey,
                            const BindingKey& toKey) override;

    /// Empties the container, and disposes the services that were resolved under the key `IDisposable`.
    void Dispose() override;

private:
    enum class BindingStateType { Pending, Resolving, Resolved };
    struct BindingData;
    struct DecoratorData;
    class DisposableManager;

    template <class Item>
    using ListsByKey = Velder::OrderedMap<BindingKey, std::vector<Item>>;

    bool TryResolve(const Velder::Ref<BindingData>& data);
    Any ApplyDecorators(const BindingKey& key, Any instance);
    void FinishPass();
    void NotifyListeners(const BindingKey& key, const Any& instance);
    bool FindLookupsFrom(const BindingKey& key, const std::function<bool(const BindingKey&)>& visit) const;

    std::vector<Velder::Ref<IInstaller>> _installers;
    std::vector<Velder::Ref<IInstaller>> _failedInstallers;
    ListsByKey<Velder::Ref<DecoratorData>> _decorators;
    ListsByKey<Velder::Ref<DecoratorData>> _decoratorLookups;
    ListsByKey<Velder::Ref<BindingData>> _bindings;
    /// For each key, the keys that resolve through it.
    ListsByKey<BindingKey> _lookups;
    ListsByKey<Velder::Ref<IListener>> _listeners;
    Velder::Ref<DisposableManager> _disposables;
    std::vector<Velder::Ref<BindingData>> _pendingBindings;
    int _resolvingBindingsCount = 0;
    Velder::Ref<Graph::IDependencyGraphBuilder> _dependencyGraphBuilder;
};

} // namespace Tessaro::Dependency
