#pragma once

namespace Tessaro {

/// Something that has to let go of subscriptions, files or other objects at a definite moment.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Tessaro
