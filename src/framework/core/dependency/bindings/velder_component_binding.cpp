/*
 * Makes one component on demand and keeps it: Resolve adds it to the entity found in the
 * container, and OnResolved runs the setup later, when the container's pass is over.
 */
#include "framework/core/dependency/bindings/velder_component_binding.h"

#include "engine/core/text/format.h"
#include "engine/scene/component.h"
#include "framework/core/dependency/graph/dependency_graph_builder.h"

using namespace Velder;

namespace Tessaro::Dependency {

UntypedComponentBinding::UntypedComponentBinding(IResolutionContainer& container, const Type& type,
                                                 AddComponent addComponent)
    : _container(container), _type(type), _addComponent(addComponent) {}

void UntypedComponentBinding::SetSetup(InstanceAction setup) {
    _setup = std::move(setup);
}

Any UntypedComponentBinding::Resolve() {
    DependencyGraphBuilder->StartCreation(_type, {});
    // Without an entity the instance stays empty and is returned like that.
    if (!_instance) {
        if (const auto entity = _container.Resolve<VelderEntity>()) {
            _instance = _addComponent(*entity);
        }
    }
    DependencyGraphBuilder->Resolve(_type, {});
    DependencyGraphBuilder->Finalize(_type, _instance);
    return _instance;
}

void UntypedComponentBinding::OnResolved(const Any& instance) {
    instance.Require(_type);
    _instance = instance;
    if (_setup && _instance.As<Component>()) {
        DependencyGraphBuilder->StartSetup(_type, {});
        // The setup is taken out of the field before the call, so it runs once even if it leads
        // back here or throws.
        std::exchange(_setup, {})(_container, _instance);
    }
}

void UntypedComponentBinding::Dispose() {
    // The field is emptied first, so a second Dispose finds no component to destroy.
    if (const auto component = std::exchange(_instance, {}).As<Component>()) {
        Destroy(component);
    }
}

std::string UntypedComponentBinding::ToString() const {
    return Format("[VelderComponentBinding {0}]", _type.FullName());
}

} // namespace Tessaro::Dependency
