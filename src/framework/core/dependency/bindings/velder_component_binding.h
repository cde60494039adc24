#pragma once

#include "framework/core/dependency/bindings/binding.h"

namespace Velder {
class VelderEntity;
}

namespace Tessaro::Dependency {

/// The workings of every `VelderComponentBinding<F>`.
class UntypedComponentBinding final : public Velder::Object, public IBinding, public IDisposable {
public:
    using AddComponent = Any (*)(Velder::VelderEntity&);

    UntypedComponentBinding(IResolutionContainer& container, const Velder::Type& type, AddComponent addComponent);

    void SetSetup(InstanceAction setup);

    Any Resolve() override;
    void OnResolved(const Any& instance) override;
    /// Destroys the component.
    void Dispose() override;
    std::string ToString() const;

private:
    IResolutionContainer& _container;
    const Velder::Type& _type;
    AddComponent _addComponent;
    InstanceAction _setup;
    Any _instance;
};

/// Binds a component that is added to the container's own entity when it is first resolved.
template <class F>
class VelderComponentBinding {
public:
    explicit VelderComponentBinding(UntypedComponentBinding& binding) : _binding(binding) {}

    /// `setup(IResolutionContainer&, const Ref<F>&)` runs once on the new component.
    template <class Setup>
    void WithSetup(Setup setup) {
        _binding.SetSetup(InstanceAction::Unowned(
            [setup](IResolutionContainer& container, const Any& component) { setup(container, component.To<F>()); }));
    }
    template <class Owner, class Method>
    void WithSetup(Owner* owner, Method method) {
        WithSetup([=](IResolutionContainer& container, const Held<F>& made) { (owner->*method)(container, made); });
    }

private:
    UntypedComponentBinding& _binding;
};

} // namespace Tessaro::Dependency
