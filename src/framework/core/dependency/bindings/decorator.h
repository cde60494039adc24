#pragma once

#include "framework/core/dependency/bindings/binding.h"

namespace Tessaro::Dependency {

/// Replaces every instance that is resolved for a key.
class IDecorator {
public:
    virtual ~IDecorator() = default;
    virtual Any Decorate(const Any& instance) = 0;
};

/// The workings of every `Decorator<F>`.
class UntypedDecorator final : public Velder::Object, public IDecorator {
public:
    using Method = Velder::Delegate<Any(IResolutionContainer&, const Any&)>;

    UntypedDecorator(IDependencyContainer& container, BindingKey fromKey);

    void WithMethod(BindingKey toKey, Method method);
    /// Without a method it leaves the instance as it is.
    Any Decorate(const Any& instance) override;
    std::string ToString() const;

private:
    BindingKey _fromKey;
    IDependencyContainer& _container;
    BindingKey _toKey;
    Method _method;
};

/// Configures a decorator of the key type `F`.
template <class F>
class Decorator {
public:
    explicit Decorator(UntypedDecorator& decorator) : _decorator(decorator) {}

    /// `method(IResolutionContainer&, instance)` returns the replacement, which also resolves under the key `T`.
    template <class T, class Method>
    void WithMethod(Method method, const BindingTag& tag = {}) {
        const auto decorate = [method](IResolutionContainer& container, const Any& instance) {
            return Any(Held<T>(method(container, instance.To<F>())));
        };
        _decorator.WithMethod(BindingKey::Create<T>(tag), UntypedDecorator::Method::Unowned(decorate));
    }

private:
    UntypedDecorator& _decorator;
};

} // namespace Tessaro::Dependency
