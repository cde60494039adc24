/*
 * Normalises a ray's direction in both the constructor and the setter, and folds the same three
 * parts that equality compares into one hash.
 */
#include "framework/simulation/physics/ray.h"

#include "framework/core/hashing/cryptography_utils.h"

#include <bit>

namespace Tessaro::Physics {

Ray::Ray(const Host::JVector& origin, const Host::JVector& direction, std::int32_t layerMask)
    : Origin(origin), LayerMask(layerMask), _direction(Host::JVector::Normalize(direction)) {}

void Ray::SetDirection(const Host::JVector& direction) {
    _direction = Host::JVector::Normalize(direction);
}

int Ray::GetHashCode() const {
    using Utils::CryptographyUtils::HashCombine;
    return HashCombine(HashCombine(VectorHash(Origin), VectorHash(_direction)), LayerMask);
}

int FloatHash(float value) {
    // Both zeros compare equal but have different bits, so they need one common hash.
    return value == 0 ? 0 : std::bit_cast<int>(value);
}

int VectorHash(const Host::JVector& value) {
    // Swapping components gives the same hash.
    return FloatHash(value.X) ^ FloatHash(value.Y) ^ FloatHash(value.Z);
}

} // namespace Tessaro::Physics
