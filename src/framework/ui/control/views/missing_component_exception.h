#pragma once

#include "engine/core/exception.h"

namespace Tessaro::GUIControl {

/// An entity or a template lacks a component that the UI needs on it.
class MissingComponentException : public Velder::Exception {
public:
    using Exception::Exception;
};

} // namespace Tessaro::GUIControl
