#pragma once

#include <cstdint>
#include <string>

namespace Tessaro::Hardware {

/// The data partition, in bytes.
class IStorageInfo {
public:
    virtual ~IStorageInfo() = default;

    virtual std::uint64_t TotalStorage() const = 0;
    virtual std::uint64_t FreeStorage() const = 0;
    virtual std::uint64_t UsedStorage() const = 0;

    std::string ToString() const;
};

} // namespace Tessaro::Hardware
