#pragma once

#include "engine/core/object.h"

namespace Tessaro::Pooling {
class ObjectPool;
}

namespace Tessaro::IO {

/// Something that can take over the state of another of its kind.
class ICopyable {
public:
    virtual ~ICopyable() = default;

    /// Does nothing when `other` is of another kind.
    virtual void Copy(const ICopyable& other) = 0;
};

/// An object whose copies can come from a pool.
class IPoolCloneable {
public:
    virtual ~IPoolCloneable() = default;

    /// Without a pool the copy is newly made.
    virtual Velder::Ref<Velder::Object> Clone(const Velder::Ref<Pooling::ObjectPool>& pool) const = 0;
};

} // namespace Tessaro::IO
