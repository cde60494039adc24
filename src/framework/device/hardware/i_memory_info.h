#pragma once

#include <cstdint>
#include <string>

namespace Tessaro::Hardware {

/// Main memory, in bytes.
class IMemoryInfo {
public:
    virtual ~IMemoryInfo() = default;

    virtual std::uint64_t TotalMemory() const = 0;
    virtual std::uint64_t FreeMemory() const = 0;
    virtual std::uint64_t UsedMemory() const = 0;
    virtual std::uint64_t ActiveMemory() const = 0;

    std::string ToString() const;
};

} // namespace Tessaro::Hardware
