#pragma once

#include "host/android/java_object.h"

namespace Tessaro::Hardware {

/// What `read` gives, or zero, false or the empty text when the Java side fails.
template <class Read>
auto DefaultOnJavaFailure(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const Host::JavaException&) {
        return {};
    }
}

} // namespace Tessaro::Hardware
