#include "framework/core/dependency/bindings/binding.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/graph/dependency_graph_builder.h"

using namespace Velder;

namespace Tessaro::Dependency {

UntypedBinding::UntypedBinding(IDependencyContainer& container, BindingKey fromKey)
    : _fromKey(std::move(fromKey)), _container(container) {}

void UntypedBinding::ToSingle(const Type& type, Factory factory) {
    _method = std::move(factory);
    BindTo(ResolutionType::Single, type);
}

void UntypedBinding::ToInstance(const Type& type, Any instance) {
    _instance = std::move(instance);
    BindTo(ResolutionType::Instance, type);
}

void UntypedBinding::ToLookup(const BindingKey& toKey) {
    AliasTo(ResolutionType::Lookup, toKey);
}

void UntypedBinding::ToMethod(const Type& type, Factory factory, InstanceAction setup) {
    _method = std::move(factory);
    _setup = std::move(setup);
    BindTo(ResolutionType::Method, type);
}

void UntypedBinding::ToGetter(const BindingKey& sourceKey, Getter getter) {
    _getter = std::move(getter);
    AliasTo(ResolutionType::Getter, sourceKey);
}

void UntypedBinding::BindTo(ResolutionType resolution, const Type& type) {
    _resolution = resolution;
    _toKey = {&type, {}};
    DependencyGraphBuilder->Bind(*_fromKey.Type, type, _fromKey.Tag);
}

void UntypedBinding::AliasTo(ResolutionType resolution, const BindingKey& toKey) {
    _resolution = resolution;
    _toKey = toKey;
    _container.AddLookup(_fromKey, _toKey);
    DependencyGraphBuilder->Alias(*_fromKey.Type, _fromKey.Tag, *_toKey.Type, _toKey.Tag);
}

Any UntypedBinding::Resolve() {
    if (!_toKey.Type) {
        throw InvalidOperationException(_fromKey.ToString() + " was bound to nothing.");
    }
    Graph::IDependencyGraphBuilder& graph = *DependencyGraphBuilder;
    if (_resolution == ResolutionType::Instance) {
        graph.Resolve(*_toKey.Type, _toKey.Tag);
        return std::exchange(_instance, {});
    }

    const bool creates = _resolution == ResolutionType::Single || _resolution == ResolutionType::Method;
    graph.StartCreation(*_fromKey.Type, _toKey.Tag);
    if (creates) {
        graph.StartCreation(*_toKey.Type, _toKey.Tag);
    }
    const Any instance = Produce();
    graph.Resolve(*_toKey.Type, _toKey.Tag);
    if (creates) {
        graph.Finalize(*_toKey.Type, instance);
    }
    graph.Finalize(*_fromKey.Type, instance);
    return instance;
}

Any UntypedBinding::Produce() {
    if (_method) {
        return _method(_container);
    }
    const Any target = _container.Resolve(_toKey);
    if (_getter) {
        return _getter(target);
    }
    target.Require(*_fromKey.Type);
    return target;
}

void UntypedBinding::OnResolved(const Any& instance) {
    if (instance && _setup) {
        DependencyGraphBuilder->StartSetup(*_toKey.Type, _toKey.Tag);
        std::exchange(_setup, {})(_container, instance);
    }
}

void UntypedBinding::Dispose() {
    if (const auto disposable = _instance.As<IDisposable>()) {
        disposable->Dispose();
    }
}

std::string UntypedBinding::ToString() const {
    return Format("[Binding {0} -> {1} -> {2}]", _fromKey.ToString(), EnumName(_resolution), _toKey.ToString());
}

} // namespace Tessaro::Dependency
