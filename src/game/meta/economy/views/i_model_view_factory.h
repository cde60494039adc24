#pragma once

#include "engine/core/object.h"

namespace Velder {
class VelderEntity;
}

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
