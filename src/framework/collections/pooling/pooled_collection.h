#pragma once

#include "engine/core/object.h"

#include <unordered_map>
#include <vector>

namespace Tessaro::Pooling {

/// A collection that an `ObjectPool` empties when it is given back.
class IPooledCollection {
public:
    virtual ~IPooledCollection() = default;

    virtual void Clear() = 0;
};

/// Gives a standard container the identity it needs to go through a pool, where it keeps its memory.
template <class Container>
class PooledCollection : public Velder::Object, public IPooledCollection {
public:
    void Clear() override { Items.clear(); }

    Container Items;
};

template <class T>
using PooledList = PooledCollection<std::vector<T>>;

template <class Key, class Value>
using PooledDictionary = PooledCollection<std::unordered_map<Key, Value>>;

} // namespace Tessaro::Pooling
