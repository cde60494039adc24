#pragma once

#include "engine/core/exception.h"

#include <string>
#include <utility>

namespace Velder {

/// A required argument was missing; it names the parameter.
class ArgumentNullException : public ArgumentException {
public:
    ArgumentNullException(std::string paramName, const std::string& message)
        : ArgumentException(message), _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

} // namespace Velder
