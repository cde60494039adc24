#pragma once

#include "engine/core/exception.h"

#include <string>
#include <utility>

namespace Testing {

/// The parameter that `call` names in the `ArgumentNullException` it raises; any other error goes on up.
template <class Call>
std::string MissingArgument(Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (const Velder::ArgumentNullException& error) {
        return error.ParamName();
    }
    return "nothing missing";
}

} // namespace Testing
