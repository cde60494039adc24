#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <string>

namespace Velder {
class Transform;
}

/// Where the particles of a reward land. The debt is the part of its amount that it holds back until they have.
class IParticlesReceiver {
public:
    virtual ~IParticlesReceiver() = default;

    virtual void AddVisualDebt(std::int64_t debt) = 0;
    virtual void SubstractVisualDebt(std::int64_t debt) = 0;
    virtual Velder::Ref<Velder::Transform> ParticlesTarget() const = 0;
};

/// A bar with a receiver for each of some resources.
class IParticlesReceiverAggregator {
public:
    virtual ~IParticlesReceiverAggregator() = default;

    /// Empty for a resource without one.
    virtual Velder::Ref<IParticlesReceiver> GetParticlesReceiverByResource(const std::string& resourceKey) const = 0;
};
