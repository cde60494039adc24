/*
 * Gives an error its class name as default text.
 */
#include "game/meta/model/model_error.h"

#include "engine/core/reflection/type.h"

std::string ModelError::ToString() const {
    return GetType().Name();
}
