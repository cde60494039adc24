#pragma once

#include "engine/core/exception.h"

namespace Tessaro::Console {

/// A command line that the application cannot carry out.
class ConsoleException : public Velder::Exception {
public:
    using Velder::Exception::Exception;
};

} // namespace Tessaro::Console
