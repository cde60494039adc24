#pragma once

#include <cstdint>
#include <string>

namespace Velder {
template <class T>
class TypeBuilder;
}

namespace Tessaro::Hardware {

/// Each unit is 1,024 of the one before.
enum class StorageUnit { Bytes, KiloBytes, MegaBytes, GigaBytes };

/// An amount of storage in a binary unit.
struct StorageAmount {
    static void Describe(Velder::TypeBuilder<StorageAmount>& type);

    std::uint64_t Amount = 0;
    StorageUnit Unit = StorageUnit::Bytes;

    std::uint64_t Bytes() const { return ToAmount(StorageUnit::Bytes); }
    /// Conversion to a larger unit truncates.
    std::uint64_t ToAmount(StorageUnit target) const;
    StorageAmount Transform(StorageUnit target) const { return {ToAmount(target), target}; }
    std::string ToString() const;
};

} // namespace Tessaro::Hardware
