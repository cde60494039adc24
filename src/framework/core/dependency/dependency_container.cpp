/*
 * Files bindings, lookups, listeners and decorators by key, and makes a bound instance when it is
 * first asked for. Resolve picks a binding, and TryResolve creates and decorates its instance
 * while counting how deeply creations nest. When the count is back at zero, FinishPass calls the
 * bindings' OnResolved and tells the listeners, so these run after the nested creations are done.
 * Lookups carry that news from a key to the keys that resolve through it. Dispose empties the
 * registrations before it disposes the collected services.
 */
#include "framework/core/dependency/dependency_container.h"

#include "engine/scene/routine.h"
#include "framework/core/dependency/graph/dependency_graph_builder.h"
#include "framework/core/dependency/installer.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Dependency {

struct DependencyContainer::BindingData : Object {
    BindingData(Ref<IBinding> binding, BindingKey key, int priority)
        : Binding(std::move(binding)), Key(std::move(key)), Priority(priority) {}

    Ref<IBinding> Binding;
    BindingKey Key;
    int Priority;
    // Goes from Pending to Resolving to Resolved, and back to Pending if the creation throws, so
    // that a later request can try again.
    BindingStateType State = BindingStateType::Pending;
    /// What the binding produced, and what the decorators made of it.
    Any InternalInstance;
    Any Instance;
};

struct DependencyContainer::DecoratorData : Object {
    DecoratorData(Ref<IDecorator> decorator, BindingKey key, int priority)
        : Decorator(std::move(decorator)), Key(std::move(key)), Priority(priority) {}

    Ref<IDecorator> Decorator;
    BindingKey Key;
    int Priority;
    // What this decorator returned, in order of creation. The entry is shared between
    // `_decorators` and `_decoratorLookups`, so what ApplyDecorators adds here is what Resolve
    // finds under the target key.
    std::vector<Any> Instances;
};

/// Collects the services that are resolved as disposable, to dispose each once, in that order.
class DependencyContainer::DisposableManager final : public Object, public IListener, public IDisposable {
public:
    void OnResolved(IResolutionContainer& /*container*/, const BindingKey& /*key*/, const Any& instance) override {
        const auto disposable = instance.As<IDisposable>();
        // One service may be announced several times, for instance by two bindings that yield the
        // same object; the first time fixes its place.
        if (disposable && std::ranges::find(_disposables, disposable) == _disposables.end()) {
            _disposables.push_back(disposable);
        }
    }

    void Dispose() override {
        // The list is emptied before the first call, so a Dispose that leads back here does not
        // dispose anything twice.
        for (const auto& disposable : std::exchange(_disposables, {})) {
            if (disposable) {
                disposable->Dispose();
            }
        }
    }

private:
    std::vector<Ref<IDisposable>> _disposables;
};

namespace {

template <class Data>
void InsertByPriority(std::vector<Ref<Data>>& list, const Ref<Data>& data) {
    // Keeps the list in descending priority and equal priorities in order of addition: with 5, 0,
    // 0 in the list, a 3 goes in after the 5 and another 0 goes to the end.
    const auto isLower = [&](const Ref<Data>& other) { return other->Priority < data->Priority; };
    list.insert(std::ranges::find_if(list, isLower), data);
}

} // namespace

DependencyContainer::DependencyContainer() : DependencyContainer(Make<Graph::DependencyEmptyGraphBuilder>()) {}

DependencyContainer::DependencyContainer(Ref<Graph::IDependencyGraphBuilder> graphBuilder)
    : _disposables(Make<DisposableManager>()), _dependencyGraphBuilder(std::move(graphBuilder)) {
    AddListener(_disposables, {BindingKey::Create<IDisposable>()});
}

// Defined here because the nested types that the header only declares are complete at this point.
DependencyContainer::~DependencyContainer() = default;

void DependencyContainer::Install(const Ref<IInstaller>& installer) {
    if (!installer) {
        return;
    }
    try {
        installer->InstallBindings(*this);
    } catch (...) {
        // The bindings that it did add may still call it.
        _failedInstallers.push_back(installer);
        throw;
    }
    // Entered only after InstallBindings has returned, so HasInstalled is false for an installer
    // that is still running or has failed, and installers that it installs itself are listed
    // before it.
    _installers.push_back(installer);
}

bool DependencyContainer::HasInstalled(const Type& type) const {
    return std::ranges::any_of(_installers, [&](const Ref<IInstaller>& installer) {
        // The type must match exactly; an installer of a derived type does not count.
        return installer && installer.AsObject()->GetType() == type;
    });
}

void DependencyContainer::OnPhaseStart(InstallationPhase phase) {
    switch (phase) {
    case InstallationPhase::Global:
        _dependencyGraphBuilder->StartGlobalInstall();
        break;
    case InstallationPhase::Install:
        _dependencyGraphBuilder->StartInstall();
        break;
    case InstallationPhase::Initialization:
        _dependencyGraphBuilder->StartInitialization();
        break;
    }
}

void DependencyContainer::OnPhaseEnd() {
    _dependencyGraphBuilder->EndPhase();
}

bool DependencyContainer::HasBinding(const BindingKey& key) const {
    return _bindings.Contains(key);
}

void DependencyContainer::AddBinding(const Ref<IBinding>& binding, const BindingKey& key, int priority) {
    // Bindings report to the graph builder while they resolve, so they get it before they can be
    // found.
    binding->DependencyGraphBuilder = _dependencyGraphBuilder;
    InsertByPriority(_bindings[key], Make<BindingData>(binding, key, priority));
}

void DependencyContainer::AddLookup(const BindingKey& fromKey, const BindingKey& toKey) {
    // Filed in reverse: if `A` resolves through `B`, the entry sits under `B`, so that an instance
    // made for `B` can be announced to the listeners of `A`.
    _lookups[toKey].push_back(fromKey);
}

void DependencyContainer::AddListener(const Ref<IListener>& listener, const std::vector<BindingKey>& keys) {
    for (const BindingKey& key : keys) {
        std::vector<Ref<IListener>>& listeners = _listeners[key];
        if (std::ranges::find(listeners, listener) == listeners.end()) {
            listeners.push_back(listener);
        }
    }
}

void DependencyContainer::AddDecorator(const Ref<IDecorator>& decorator, const BindingKey& key, int priority) {
    InsertByPriority(_decorators[key], Make<DecoratorData>(decorator, key, priority));
}

void DependencyContainer::AddDecoratorLookup(const Ref<IDecorator>& decorator, const BindingKey& fromKey,
                                             const BindingKey& toKey) {
    // A decorator that has not been filed under `fromKey` is ignored without an error.
    for (const Ref<DecoratorData>& data : _decorators.GetOr(fromKey)) {
        if (data->Decorator == decorator) {
            _decoratorLookups[toKey].push_back(data);
            return;
        }
    }
}

// Here and below the lists are walked as copies, since whatever is called may add to them.
Any DependencyContainer::Resolve(const BindingKey& key, const Any& def) {
    // Bindings are tried from the highest priority down. One that is still being created, as in a
    // circular request, is passed over, and the next one gets its turn.
    for (const Ref<BindingData>& data : _bindings.GetOr(key)) {
        if (TryResolve(data)) {
            // A binding that produced an empty instance still counts as resolved, so the empty
            // instance is returned and not `def`.
            return data->Instance;
        }
    }
    for (const Ref<DecoratorData>& decorator : _decoratorLookups.GetOr(key)) {
        // Resolving the source key makes its bindings run their decorators, which fills
        // `Instances`. For a decorator whose two keys are equal this would call itself without
        // end.
        if (decorator->Key != key) {
            Resolve(decorator->Key);
        }
        if (!decorator->Instances.empty()) {
            return decorator->Instances.front();
        }
    }
    return def;
}

Routine DependencyContainer::ResolveListCoroutine(BindingKey key) {
    // Set by the first binding that resolves, after which lower priorities are left out. With
    // priorities 10, 10, 0 the list holds the first two; if both of those are still being created,
    // it holds the third.
    std::optional<int> priority;
    for (const Ref<BindingData>& data : _bindings.GetOr(key)) {
        if (priority && data->Priority != *priority) {
            break;
        }
        if (TryResolve(data)) {
            priority = data->Priority;
            co_yield data->Instance;
        }
    }
    for (const Ref<DecoratorData>& decorator : _decoratorLookups.GetOr(key)) {
        // What a key's own decorator makes under that same key has been listed above.
        if (decorator->Key == key) {
            continue;
        }
        // Called for its effect on `Instances`; the returned list is not needed.
        ResolveList(decorator->Key);
        for (const Any& instance : std::vector(decorator->Instances)) {
            co_yield instance;
        }
    }
}

bool DependencyContainer::TryResolve(const Ref<BindingData>& data) {
    if (data->State != BindingStateType::Pending) {
        // False means that the binding is being created further up the call stack.
        return data->State == BindingStateType::Resolved;
    }
    // Queued before the creation starts, so a service comes ahead of the dependencies that it asks
    // for on the way.
    _pendingBindings.push_back(data);
    data->State = BindingStateType::Resolving;
    ++_resolvingBindingsCount;
    try {
        // Already filled if an earlier attempt got this far and a decorator then threw; the
        // binding is not asked for a second object.
        if (!data->InternalInstance) {
            data->InternalInstance = data->Binding->Resolve();
        }
        // Still within the pass: a decorator that resolves something must not end it before this instance exists.
        data->Instance = ApplyDecorators(data->Key, data->InternalInstance);
    } catch (...) {
        --_resolvingBindingsCount;
        data->State = BindingStateType::Pending;
        // Only this entry is withdrawn. Dependencies that were resolved on the way stay queued and
        // are finished at the end of a later pass.
        std::erase(_pendingBindings, data);
        throw;
    }
    data->State = BindingStateType::Resolved;
    // If `A` asks for `B`, the count goes 1, 2, then 1 when `B` is made and 0 when `A` is made.
    // Only then does the pass finish, with `A` before `B`.
    if (--_resolvingBindingsCount == 0) {
        FinishPass();
    }
    return true;
}

Any DependencyContainer::ApplyDecorators(const BindingKey& key, Any instance) {
    for (const Ref<DecoratorData>& data : _decorators.GetOr(key)) {
        // Each decorator receives what the previous one returned, starting with the highest
        // priority.
        instance = data->Decorator->Decorate(instance);
        data->Instances.push_back(instance);
    }
    return instance;
}

void DependencyContainer::FinishPass() {
    // The queue is swapped out because setups and listeners may resolve more. The count is zero
    // here, so such a request is a pass of its own and finishes before this loop goes on.
    for (const Ref<BindingData>& data : std::exchange(_pendingBindings, {})) {
        // The binding gets its own undecorated object, while listeners get the decorated one.
        data->Binding->OnResolved(data->InternalInstance);
        NotifyListeners(data->Key, data->Instance);
    }
}

void DependencyContainer::NotifyListeners(const BindingKey& key, const Any& instance) {
    std::vector keys{key};
    FindLookupsFrom(key, [&](const BindingKey& lookup) {
        // A getter's key looks up its source, whose instance is not what that key's listeners wait for.
        if (lookup != key && (!instance || instance.IsA(*lookup.Type))) {
            keys.push_back(lookup);
        }
        // True even for a key that was left out, since keys beyond it may still fit the instance.
        return true;
    });
    for (const BindingKey& heardKey : keys) {
        for (const Ref<IListener>& listener : _listeners.GetOr(heardKey)) {
            listener->OnResolved(*this, heardKey, instance);
        }
    }
}

/// Visits the keys that resolve through `key`, depth first, for as long as `visit` returns true. A branch ends where it
/// comes back to `key`.
bool DependencyContainer::FindLookupsFrom(const BindingKey& key,
                                          const std::function<bool(const BindingKey&)>& visit) const {
    for (const BindingKey& lookup : _lookups.GetOr(key)) {
        bool wanted = visit(lookup);
        if (wanted) {
            // Two different ends: coming back to `key` leaves `wanted` true and ends this branch
            // only, while a false from `visit` also clears `wanted` and stops the whole search.
            // Each level adds a check for its own key, so a ring that begins further down is cut
            // too.
            FindLookupsFrom(lookup,
                            [&](const BindingKey& further) { return further != key && (wanted = visit(further)); });
        }
        if (!wanted) {
            return false;
        }
    }
    return true;
}

void DependencyContainer::Dispose() {
    // The copy keeps every service alive until the last one is disposed: they refer to each other weakly.
    const auto bindings = _bindings.Values();
    for (const auto& list : bindings) {
        for (const Ref<BindingData>& data : list) {
            // Some bindings own what they made, as the component binding does, and destroy it here
            // while the registrations are still in place.
            if (const auto binding = data->Binding.As<IDisposable>()) {
                binding->Dispose();
            }
        }
    }
    // Cleared before the services are disposed, so a service that resolves something during its
    // Dispose finds none of the old bindings and gets the default.
    _bindings.Clear();
    _installers.clear();
    _failedInstallers.clear();
    _lookups.Clear();
    _listeners.Clear();
    _decorators.Clear();
    _decoratorLookups.Clear();
    _disposables->Dispose();
    _pendingBindings.clear();
    _resolvingBindingsCount = 0;
}

} // namespace Tessaro::Dependency
