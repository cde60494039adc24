#pragma once

#include "framework/collections/pooling/object_pool.h"
#include "framework/core/types/type_cache.h"

#include <memory>

namespace Tessaro::Multiplayer {

/// What a scene shares with its copies, its objects and its wire forms: one pool for every object, transform,
/// container and behaviour they use, and a cache of types by name.
class NetworkSceneContext : public Velder::Object {
public:
    NetworkSceneContext() { Clear(); }

    const Velder::Ref<Pooling::ObjectPool>& Pool() const { return _pool; }
    Utils::TypeCache& TypeCache() const { return *_typeCache; }

    /// Starts again with an empty pool and cache; the old pool is dropped, not disposed.
    virtual void Clear() {
        _pool = Velder::Make<Pooling::ObjectPool>();
        _typeCache = std::make_unique<Utils::TypeCache>();
    }

private:
    Velder::Ref<Pooling::ObjectPool> _pool;
    std::unique_ptr<Utils::TypeCache> _typeCache;
};

} // namespace Tessaro::Multiplayer
