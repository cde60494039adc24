#pragma once

#include "engine/core/delegate.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/core/disposable.h"

namespace Tessaro::Dependency {

class IDependencyContainer;
namespace Graph {
class IDependencyGraphBuilder;
}

/// Says how the instance of one key is obtained.
class IBinding {
public:
    virtual ~IBinding() = default;

    /// Called once at most.
    virtual Any Resolve() = 0;
    /// Called when the outermost resolution that led to the instance has ended, so that all its dependencies exist.
    virtual void OnResolved(const Any& instance) = 0;

    /// Set by the container.
    Velder::Weak<Graph::IDependencyGraphBuilder> DependencyGraphBuilder;
};

using InstanceAction = Velder::Delegate<void(IResolutionContainer&, const Any&)>;

/// The workings of every `Binding<F>`.
class UntypedBinding final : public Velder::Object, public IBinding, public IDisposable {
public:
    enum class ResolutionType { Single, Instance, Lookup, Method, Getter };
    using Factory = Velder::Delegate<Any(IResolutionContainer&)>;
    using Getter = Velder::Delegate<Any(const Any&)>;

    UntypedBinding(IDependencyContainer& container, BindingKey fromKey);

    void ToSingle(const Velder::Type& type, Factory factory);
    void ToInstance(const Velder::Type& type, Any instance);
    void ToLookup(const BindingKey& toKey);
    void ToMethod(const Velder::Type& type, Factory factory, InstanceAction setup);
    void ToGetter(const BindingKey& sourceKey, Getter getter);

    Any Resolve() override;
    void OnResolved(const Any& instance) override;
    /// Disposes a given instance that nobody ever asked for.
    void Dispose() override;
    std::string ToString() const;

private:
    void BindTo(ResolutionType resolution, const Velder::Type& type);
    void AliasTo(ResolutionType resolution, const BindingKey& toKey);
    Any Produce();

    BindingKey _fromKey;
    IDependencyContainer& _container;
    Any _instance;
    ResolutionType _resolution = ResolutionType::Single;
    BindingKey _toKey;
    Factory _method;
    InstanceAction _setup;
    Getter _getter;
};

/// The `T` of a `Held<T>`.
template <class Value>
struct HeldType {
    using Type = Value;
};
template <class T, bool Owning>
struct HeldType<Velder::Handle<T, Owning>> {
    using Type = T;
};

/// Configures the binding of the key type `F`, with one of these calls. The container keeps its installers alive, so
/// the functions that an installer gives may capture `this`.
///
///     container.Bind<Stable>().ToMethod(this, &StableInstaller::CreateStable);
///     container.Bind<IUpdateable>().ToLookup<Stable>();
template <class F>
class Binding {
public:
    explicit Binding(UntypedBinding& binding) : _binding(binding) {}

    /// A new `T`, made without arguments.
    template <class T = F>
    void ToSingle() {
        _binding.ToSingle(Velder::TypeOf<T>(), &Construct<T>);
    }

    void ToInstance(const Held<F>& instance) { ToInstance<F>(instance); }
    template <class T>
    void ToInstance(const Held<T>& instance) {
        _binding.ToInstance(Velder::TypeOf<T>(), Held<F>(instance));
    }

    /// The instance of another key. The listeners of this key hear of it as soon as that key resolves.
    template <class T>
    void ToLookup(const BindingTag& tag = {}) {
        _binding.ToLookup(BindingKey::Create<T>(tag));
    }

    /// What `method(IResolutionContainer&)` returns. Later `setup(IResolutionContainer&, instance)` runs on it, and can
    /// resolve services that depend on the instance in turn.
    template <class Method, class Setup = std::nullptr_t>
        requires std::is_invocable_v<Method&, IResolutionContainer&>
    void ToMethod(Method method, Setup setup = nullptr) {
        using T = typename HeldType<std::remove_cvref_t<std::invoke_result_t<Method&, IResolutionContainer&>>>::Type;
        InstanceAction action;
        if constexpr (!std::is_null_pointer_v<Setup>) {
            action = InstanceAction::Unowned(
                [setup](IResolutionContainer& container, const Any& made) { setup(container, made.To<T>()); });
        }
        const auto factory = [method](IResolutionContainer& container) { return Any(Held<F>(method(container))); };
        _binding.ToMethod(Velder::TypeOf<T>(), UntypedBinding::Factory::Unowned(factory), action);
    }
    /// The same with methods of the installer.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void ToMethod(Owner* owner, Method method) {
        ToMethod([=](IResolutionContainer& container) { return (owner->*method)(container); });
    }
    template <class Owner, class Method, class Setup>
    void ToMethod(Owner* owner, Method method, Setup setup) {
        ToMethod([=](IResolutionContainer& container) { return (owner->*method)(container); },
                 [=](IResolutionContainer& container, const auto& made) { (owner->*setup)(container, made); });
    }

    /// What `getter` returns for the instance of the key `T`.
    template <class T, class Getter>
    void ToGetter(Getter getter, const BindingTag& tag = {}) {
        const auto get = [getter](const Any& source) { return Any(Held<F>(getter(source.To<T>()))); };
        _binding.ToGetter(BindingKey::Create<T>(tag), UntypedBinding::Getter::Unowned(get));
    }

private:
    template <class T>
    static Any Construct(IResolutionContainer& /*container*/) {
        if constexpr (std::is_polymorphic_v<T>) {
            return Held<F>(Velder::Make<T>());
        } else {
            return Held<F>(T());
        }
    }

    UntypedBinding& _binding;
};

} // namespace Tessaro::Dependency
