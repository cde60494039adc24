/*
 * Keeps a type-erased method together with its two keys; the container runs it through Decorate,
 * and WithMethod files the second key.
 */
#include "framework/core/dependency/bindings/decorator.h"

#include "engine/core/text/format.h"
#include "framework/core/dependency/binding_container.h"

namespace Tessaro::Dependency {

UntypedDecorator::UntypedDecorator(IDependencyContainer& container, BindingKey fromKey)
    : _fromKey(std::move(fromKey)), _container(container) {}

void UntypedDecorator::WithMethod(BindingKey toKey, Method method) {
    _toKey = std::move(toKey);
    _method = std::move(method);
    // The container searches the decorators filed under `_fromKey` and adds nothing if this one is
    // not among them, so AddDecorator must have run first.
    _container.AddDecoratorLookup(this, _fromKey, _toKey);
}

Any UntypedDecorator::Decorate(const Any& instance) {
    return _method ? _method(_container, instance) : instance;
}

std::string UntypedDecorator::ToString() const {
    return Velder::Format("[Decorator {0} -> {1}]", _fromKey.ToString(), _toKey.ToString());
}

} // namespace Tessaro::Dependency
