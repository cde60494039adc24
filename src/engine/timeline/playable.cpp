/*
 * Guards access to a playable's inputs: an index below zero or at or past `InputCount()` throws
 * instead of reading outside the vector.
 */
#include "engine/timeline/playable.h"

#include "engine/core/exception.h"

namespace Velder {

Playable& Playable::Input(int index) const {
    if (index < 0 || index >= InputCount()) {
        throw OutOfRangeException("The playable has no input " + std::to_string(index));
    }
    return *_inputs[index];
}

} // namespace Velder
