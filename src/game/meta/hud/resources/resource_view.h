#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

#include <cstdint>
#include <string>

class ResourcePool;
class ResourceType;

/// A counter of one resource.
class IResourceView {
public:
    virtual ~IResourceView() = default;

    virtual std::int64_t Amount() const = 0;
    /// The counter makes its way to the new amount.
    virtual void SetAmount(std::int64_t amount) = 0;
    virtual Velder::Ref<ResourceType> Type() const = 0;
    virtual void SetType(Velder::Ref<ResourceType> type) = 0;
    virtual void SetAmountImmediate(std::int64_t amount) = 0;
};

namespace IResourceViewExtensions {

/// By resource key.
using Views = Velder::OrderedMap<std::string, Velder::Ref<IResourceView>>;

/// Sets at once those counters whose key the pool has.
void InitPlayerResources(const Views& views, const ResourcePool& pool);
void UpdatePlayerResources(const Views& views, const ResourcePool& pool);

} // namespace IResourceViewExtensions
