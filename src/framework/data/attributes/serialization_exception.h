#pragma once

#include "engine/core/exception.h"

namespace Tessaro::Attributes {

/// A text could not be read as an attribute tree.
class SerializationException : public Velder::Exception {
public:
    using Exception::Exception;
};

} // namespace Tessaro::Attributes
