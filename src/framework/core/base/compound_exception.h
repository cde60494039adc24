#pragma once

#include "engine/core/event.h"

#include <exception>

namespace Tessaro::Utils {

/// The exceptions that several callbacks threw in one pass.
class CompoundException final : public Velder::Exception {
public:
    /// While this has listeners they receive the exceptions, and the log does not.
    static Velder::Event<const std::exception&> Triggered;

    /// Reports each of the exceptions, in order.
    static void Trigger(const std::vector<std::exception_ptr>& exceptions);
    /// One text for all of them, with the exceptions nested in each indented below it.
    static std::string GetString(const std::vector<std::exception_ptr>& exceptions);

    const std::vector<std::exception_ptr>& Exceptions() const { return _exceptions; }

private:
    explicit CompoundException(const std::vector<std::exception_ptr>& exceptions);

    std::vector<std::exception_ptr> _exceptions;
};

} // namespace Tessaro::Utils
