#pragma once

#include <memory>

namespace Tessaro::Base {

/// A copy of a record at a fixed address, for a native library that goes on reading it after the call.
template <class T>
class UnmanagedMarshaledObject {
public:
    explicit UnmanagedMarshaledObject(const T& value) : _ptr(std::make_unique<T>(value)) {}

    /// Null once disposed.
    operator T*() const { return _ptr.get(); }
    void Dispose() { _ptr.reset(); }

private:
    std::unique_ptr<T> _ptr;
};

} // namespace Tessaro::Base
