#pragma once

#include "host/physics/j_vector.h"

#include <cstdint>

namespace Tessaro::Physics {

/// A ray through the physics world: where it starts, its unit direction and the layers whose bodies it hits.
class Ray {
public:
    Ray() = default;
    Ray(const Host::JVector& origin, const Host::JVector& direction, std::int32_t layerMask);

    const Host::JVector& Direction() const { return _direction; }
    /// Normalises the given direction.
    void SetDirection(const Host::JVector& direction);

    friend bool operator==(const Ray& a, const Ray& b) {
        return a.Origin == b.Origin && a._direction == b._direction && a.LayerMask == b.LayerMask;
    }
    int GetHashCode() const;

    Host::JVector Origin;
    /// Bit i set: bodies on layer i are hit.
    std::int32_t LayerMask = 0;

private:
    Host::JVector _direction;
};

/// The hash of a float as the physics values fold it: its bits, with both zeros alike.
int FloatHash(float value);
/// The exclusive-or of the hashes of the three components.
int VectorHash(const Host::JVector& value);

} // namespace Tessaro::Physics
