/*
 * Tells whether two targets call the same function for the same owner, by the raw bytes of the
 * pointer.
 */
#include "engine/core/delegate.h"

#include <cstring>

namespace Velder::Detail {

bool DelegateTarget::IsSameAs(const DelegateTarget& other) const {
    // Without the zero test, different lambdas of one owner would compare equal.
    return _function[0] != 0 && owner == other.owner && std::memcmp(_function, other._function, sizeof _function) == 0;
}

void DelegateTarget::SetFunction(const void* bytes, std::size_t size) {
    std::memcpy(_function, bytes, size);
}

} // namespace Velder::Detail
