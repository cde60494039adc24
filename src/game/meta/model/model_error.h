#pragma once

#include "engine/core/object.h"

/// A rule of the game model that could not be met.
class ModelError : public Velder::Object {
public:
    /// The name of the class, unless a subclass says more.
    virtual std::string ToString() const;
};

class ModelException : public Velder::Exception {
public:
    explicit ModelException(Velder::Ref<ModelError> error) : Exception(error->ToString()), Error(std::move(error)) {}

    Velder::Ref<ModelError> Error;
};
