#pragma once

namespace Tessaro::Utils {

/// Called by the scheduler. A service that the container resolves under this key is called in every frame.
class IUpdateable {
public:
    virtual ~IUpdateable() = default;
    virtual void Update() = 0;
};

/// The same with the elapsed time: `IDeltaUpdateable<>` gets seconds, `IDeltaUpdateable<int>` milliseconds or ticks.
template <class T = float>
class IDeltaUpdateable {
public:
    virtual ~IDeltaUpdateable() = default;
    virtual void Update(T elapsed) = 0;
};

} // namespace Tessaro::Utils
