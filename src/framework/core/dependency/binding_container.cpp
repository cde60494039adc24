#include "framework/core/dependency/binding_container.h"

using namespace Velder;

namespace Tessaro::Dependency {

UntypedBinding& IBindingContainer::NewBinding(const BindingKey& key, int priority) {
    const auto binding = Make<UntypedBinding>(dynamic_cast<IDependencyContainer&>(*this), key);
    AddBinding(binding, key, priority);
    return *binding;
}

UntypedComponentBinding& IBindingContainer::NewComponentBinding(const BindingKey& key,
                                                                UntypedComponentBinding::AddComponent add) {
    const auto binding = Make<UntypedComponentBinding>(dynamic_cast<IResolutionContainer&>(*this), *key.Type, add);
    AddBinding(binding, key, NormalBindingPriority);
    return *binding;
}

UntypedDecorator& IBindingContainer::NewDecorator(const BindingKey& key, int priority) {
    const auto decorator = Make<UntypedDecorator>(dynamic_cast<IDependencyContainer&>(*this), key);
    AddDecorator(decorator, key, priority);
    return *decorator;
}

} // namespace Tessaro::Dependency
