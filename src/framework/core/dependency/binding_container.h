#pragma once

#include "framework/core/dependency/bindings/decorator.h"
#include "framework/core/dependency/bindings/listener.h"
#include "framework/core/dependency/bindings/velder_component_binding.h"

namespace Tessaro::Dependency {

class IInstaller;

enum class InstallationPhase { Global, Install, Initialization };

/// Of several bindings of one key, those of the highest priority are used.
inline constexpr int DefaultBindingPriority = 0;
inline constexpr int NormalBindingPriority = 1;

class IInstallationContainer : public virtual IBaseContainer {
public:
    /// Runs the installer and keeps it. No installer does nothing.
    virtual void Install(const Velder::Ref<IInstaller>& installer) = 0;
    /// A subclass of the type does not count.
    virtual bool HasInstalled(const Velder::Type& type) const = 0;
    virtual void OnPhaseStart(InstallationPhase phase) = 0;
    virtual void OnPhaseEnd() = 0;

    template <class T>
    void Install() {
        Install(Velder::Make<T>());
    }
    template <class T>
    void Install(const std::vector<Velder::Ref<T>>& installers) {
        for (const Velder::Ref<T>& installer : installers) {
            Install(installer);
        }
    }
    template <class T>
    bool HasInstalled() const {
        return HasInstalled(Velder::TypeOf<T>());
    }
};

/// The container as installers see it.
class IBindingContainer : public IInstallationContainer {
public:
    virtual void AddBinding(const Velder::Ref<IBinding>& binding, const BindingKey& key, int priority = 0) = 0;
    /// Tells the listeners of `fromKey` of the instances of `toKey`.
    virtual void AddLookup(const BindingKey& fromKey, const BindingKey& toKey) = 0;
    virtual void AddListener(const Velder::Ref<IListener>& listener, const std::vector<BindingKey>& keys) = 0;
    virtual void AddDecorator(const Velder::Ref<IDecorator>& decorator, const BindingKey& key, int priority = 0) = 0;
    /// Lets `toKey` resolve to what a decorator of `fromKey` produces.
    virtual void AddDecoratorLookup(const Velder::Ref<IDecorator>& decorator, const BindingKey& fromKey,
                                    const BindingKey& toKey) = 0;

    template <class T>
    Binding<T> Bind(const BindingTag& tag = {}, int prio = NormalBindingPriority) {
        return Binding<T>(NewBinding(BindingKey::Create<T>(tag), prio));
    }
    template <class T>
    Binding<T> Bind(int prio) {
        return Bind<T>({}, prio);
    }
    /// The key's earlier bindings stay.
    template <class T>
    Binding<T> Rebind(const BindingTag& tag = {}, int prio = NormalBindingPriority) {
        return Bind<T>(tag, prio);
    }
    /// A binding that any `Bind` of the same key overrules.
    template <class T>
    Binding<T> BindDefault(const BindingTag& tag = {}) {
        return Bind<T>(tag, DefaultBindingPriority);
    }
    template <class T>
    VelderComponentBinding<T> BindVelderComponent(const BindingTag& tag = {}) {
        const auto add = [](auto& entity) -> Any { return entity.template AddComponent<T>(); };
        return VelderComponentBinding<T>(NewComponentBinding(BindingKey::Create<T>(tag), add));
    }

    /// The decorator of the highest priority wraps the bare instance.
    template <class T>
    Decorator<T> Decorate(const BindingTag& tag = {}, int prio = NormalBindingPriority) {
        return Decorator<T>(NewDecorator(BindingKey::Create<T>(tag), prio));
    }
    template <class T>
    Decorator<T> Decorate(int prio) {
        return Decorate<T>({}, prio);
    }

    template <class T>
    SingleListener<T>& Listen(const BindingTag& tag = {}) {
        const auto listener = Velder::Make<SingleListener<T>>();
        AddListener(listener, {BindingKey::Create<T>(tag)});
        return *listener;
    }
    template <class F, class T>
    DoubleListener<F, T>& Listen(const BindingTag& fromTag = {}, const BindingTag& toTag = {}) {
        const std::vector keys{BindingKey::Create<F>(fromTag), BindingKey::Create<T>(toTag)};
        const auto listener = Velder::Make<DoubleListener<F, T>>(keys[0], keys[1]);
        AddListener(listener, keys);
        return *listener;
    }

private:
    UntypedBinding& NewBinding(const BindingKey& key, int priority);
    UntypedComponentBinding& NewComponentBinding(const BindingKey& key, UntypedComponentBinding::AddComponent add);
    UntypedDecorator& NewDecorator(const BindingKey& key, int priority);
};

class IDependencyContainer : public IBindingContainer, public IResolutionContainer {};

} // namespace Tessaro::Dependency
