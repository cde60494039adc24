#include "framework/core/types/member_attribute_configuration.h"

using namespace Velder;

namespace Tessaro::Utils {

std::vector<const Field*> DeclaredMembersOf(const Object& object) {
    const Type& type = object.GetType();
    std::vector<const Field*> members = type.Fields();
    std::erase_if(members, [&](const Field* member) { return member->Owner() != type; });

    void* const instance = type.Cast(&object);
    std::ranges::stable_partition(members, [&](const Field* member) { return !member->Address(instance); });
    return members;
}

} // namespace Tessaro::Utils
