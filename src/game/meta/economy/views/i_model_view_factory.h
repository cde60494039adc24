#pragma once

#include "engine/core/exception.h"
#include "engine/core/text/format.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <vector>

/// Turns a model of the economy (a cost, a reward, a stream of particles) into a view on the UI canvas.
template <class Model>
class IModelViewFactory {
public:
    virtual ~IModelViewFactory() = default;

    virtual bool SupportsModel(const Model& model) const = 0;
    /// Whether the object carries the view that this factory fills.
    virtual bool SupportsVelderEntity(const Velder::Ref<Velder::VelderEntity>& go) const = 0;
    virtual void Setup(const Model& model, const Velder::Ref<Velder::VelderEntity>& go) = 0;
    /// The template to make for the model; empty when there is none.
    virtual Velder::Ref<Velder::VelderEntity> GetDefaultPrefab(const Model& model) const = 0;
};

namespace ModelViewFactoryDetail {

/// The class's name as written in the code.
inline std::string ClassName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

/// The name of the model's own class, which for a model seen through an interface is that of the object behind it.
template <class Model>
std::string TypeNameOf(const Model& model) {
    if constexpr (std::is_polymorphic_v<Model>) {
        return ClassName(typeid(model));
    } else {
        return ClassName(typeid(Model));
    }
}

} // namespace ModelViewFactoryDetail

/// A factory for one class of model `M` of the family `P`, filling the view component `V`.
template <class M, class P, class V>
class BaseModelViewFactory : public Velder::Object, public IModelViewFactory<P> {
public:
    bool SupportsModel(const P& model) const override { return dynamic_cast<const M*>(&model) != nullptr; }
    bool SupportsVelderEntity(const Velder::Ref<Velder::VelderEntity>& go) const override {
        return go && go->GetComponent<V>();
    }
    void Setup(const P& model, const Velder::Ref<Velder::VelderEntity>& go) override {
        const M* concrete = dynamic_cast<const M*>(&model);
        if (!concrete) {
            throw Velder::InvalidOperationException(
                Velder::Format("The model must be of class '{0}'.", ModelViewFactoryDetail::ClassName(typeid(M))));
        }
        const Velder::Ref<V> view = go ? go->GetComponent<V>() : nullptr;
        if (!view) {
            throw Velder::InvalidOperationException(Velder::Format("This prefab must contain a '{0}' component.",
                                                                   ModelViewFactoryDetail::ClassName(typeid(V))));
        }
        Setup(*concrete, *view);
    }
    Velder::Ref<Velder::VelderEntity> GetDefaultPrefab(const P&) const override { return nullptr; }

    virtual void Setup(const M& model, V& view) = 0;
};

/// Hands each model to the first of its factories that can show it.
template <class M>
class FamilyModelViewFactory final : public Velder::Object, public IModelViewFactory<M> {
public:
    using FactoryRef = Velder::Ref<IModelViewFactory<M>>;

    explicit FamilyModelViewFactory(const std::vector<FactoryRef>& factories = {}) {
        for (const FactoryRef& factory : factories) {
            Add(factory);
        }
    }

    void Add(const FactoryRef& factory) {
        if (!factory) {
            throw Velder::ArgumentNullException("factory", "Value cannot be null. (Parameter 'factory')");
        }
        if (std::find(_factories.begin(), _factories.end(), factory) == _factories.end()) {
            _factories.push_back(factory);
        }
    }

    FactoryRef GetSpecificFactory(const M& model) const {
        for (const FactoryRef& factory : _factories) {
            if (factory->SupportsModel(model)) {
                return factory;
            }
        }
        return nullptr;
    }

    bool SupportsModel(const M& model) const override { return static_cast<bool>(GetSpecificFactory(model)); }
    bool SupportsVelderEntity(const Velder::Ref<Velder::VelderEntity>& go) const override {
        return std::any_of(_factories.begin(), _factories.end(),
                           [&](const FactoryRef& factory) { return factory->SupportsVelderEntity(go); });
    }
    Velder::Ref<Velder::VelderEntity> GetDefaultPrefab(const M& model) const override {
        const FactoryRef factory = GetSpecificFactory(model);
        return factory ? factory->GetDefaultPrefab(model) : nullptr;
    }
    void Setup(const M& model, const Velder::Ref<Velder::VelderEntity>& go) override {
        for (const FactoryRef& factory : _factories) {
            if (factory->SupportsModel(model) && factory->SupportsVelderEntity(go)) {
                factory->Setup(model, go);
                return;
            }
        }
        throw Velder::InvalidOperationException(
            "Could not find any factory that supports this model and VelderEntity.");
    }

private:
    std::vector<FactoryRef> _factories;
};

namespace ModelViewFactoryExtensions {

/// Makes the template at the root of the scene and fills it from the model.
template <class M>
Velder::Ref<Velder::VelderEntity> Create(IModelViewFactory<M>& factory, const M& model,
                                         const Velder::Ref<Velder::VelderEntity>& prefab) {
    if (!factory.SupportsModel(model)) {
        throw Velder::InvalidOperationException("Model not supported by factory.");
    }
    if (!prefab) {
        throw Velder::InvalidOperationException(Velder::Format("Cannot create model view {0} with null prefab.",
                                                               ModelViewFactoryDetail::TypeNameOf(model)));
    }
    const Velder::Ref<Velder::VelderEntity> instance = Velder::Instantiate(prefab);
    if (!instance) {
        throw Velder::InvalidOperationException(
            Velder::Format("Could not load prefab for {0}.", ModelViewFactoryDetail::TypeNameOf(model)));
    }
    if (!factory.SupportsVelderEntity(instance)) {
        throw Velder::InvalidOperationException("VelderEntity not supported by factory.");
    }
    factory.Setup(model, instance);
    return instance;
}

template <class M>
Velder::Ref<Velder::VelderEntity> Create(IModelViewFactory<M>& factory, const M& model) {
    return Create(factory, model, factory.GetDefaultPrefab(model));
}

} // namespace ModelViewFactoryExtensions
