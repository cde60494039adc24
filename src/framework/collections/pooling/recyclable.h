#pragma once

namespace Tessaro::Pooling {

/// Something that wants to know when a pool hands it out and takes it back.
class IRecyclable {
public:
    virtual ~IRecyclable() = default;

    virtual void OnSpawn() = 0;
    virtual void OnRecycle() = 0;
};

} // namespace Tessaro::Pooling
