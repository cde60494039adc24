#include "framework/device/hardware/analyzer/storage_amount.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"

using namespace Velder;

namespace Tessaro::Hardware {

void StorageAmount::Describe(TypeBuilder<StorageAmount>& type) {
    type.Field("Amount", &StorageAmount::Amount);
    type.Field("Unit", &StorageAmount::Unit);
}

std::uint64_t StorageAmount::ToAmount(StorageUnit target) const {
    constexpr int BitsPerUnit = 10;
    const int shift = (static_cast<int>(Unit) - static_cast<int>(target)) * BitsPerUnit;
    return shift > 0 ? Amount << shift : Amount >> -shift;
}

std::string StorageAmount::ToString() const {
    return Format("[{0} {1}]", Amount, EnumName(Unit));
}

} // namespace Tessaro::Hardware
