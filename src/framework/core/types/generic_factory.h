/*
 * Defines factories that choose by a model's runtime type. A family holds several factories for
 * the same model and product types and delegates to one of them; being a factory itself, it can
 * also be a member of another family.
 */
#pragma once

#include "framework/core/types/any.h"

#include <algorithm>

namespace Tessaro::Utils {

/// Makes a product `C` for a model `M`.
template <class M, class C>
class IGenericFactory {
public:
    virtual ~IGenericFactory() = default;

    virtual bool SupportsModel(const Held<M>& model) const = 0;
    virtual Held<C> Create(const Held<M>& model) = 0;

    // Products keep the order of the models, one for each. If one Create throws, the exception
    // passes on and the products collected so far are lost.
    std::vector<Held<C>> CreateMultiple(const std::vector<Held<M>>& models) {
        std::vector<Held<C>> products;
        for (const Held<M>& model : models) {
            products.push_back(Create(model));
        }
        return products;
    }
};

/// A factory for those models of the family `P` that are an `M`.
template <class M, class P, class C>
class BaseGenericFactory : public Velder::Object, public IGenericFactory<P, C> {
public:
    // The test goes through Any, so an empty handle is not supported, and a plain value only when
    // its type is exactly `M`.
    bool SupportsModel(const Held<P>& model) const override { return Any(model).Is<M>(); }
};

/// Hands each model to the first of its factories that supports it.
template <class M, class C>
class FamilyGenericFactory : public Velder::Object, public IGenericFactory<M, C> {
public:
    using Factory = Velder::Ref<IGenericFactory<M, C>>;

    explicit FamilyGenericFactory(const std::vector<Factory>& factories = {}) {
        for (const Factory& factory : factories) {
            Add(factory);
        }
    }

    void Add(const Factory& factory) {
        if (!factory) {
            throw Velder::ArgumentNullException("factory", "Value cannot be null: factory");
        }
        // A factory already present keeps its place. The order of adding is the order of
        // precedence, so a factory for a derived class must come before one for its base.
        if (std::ranges::find(_factories, factory) == _factories.end()) {
            _factories.push_back(factory);
        }
    }

    bool SupportsModel(const Held<M>& model) const override { return static_cast<bool>(FactoryFor(model)); }

    Held<C> Create(const Held<M>& model) override {
        // The lookup runs anew on each call, so factories added later count at once.
        if (const Factory factory = FactoryFor(model)) {
            return factory->Create(model);
        }
        throw Velder::InvalidOperationException("Could not find any factory that supports this model");
    }

private:
    Factory FactoryFor(const Held<M>& model) const {
        for (const Factory& factory : _factories) {
            if (factory->SupportsModel(model)) {
                return factory;
            }
        }
        // An empty handle means no match: SupportsModel reports it as false, and Create throws.
        return nullptr;
    }

    std::vector<Factory> _factories;
};

} // namespace Tessaro::Utils
