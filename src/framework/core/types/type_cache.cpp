#include "framework/core/types/type_cache.h"

using namespace Velder;

namespace Tessaro::Utils {

const Type* TypeCache::GetType(const std::string& typeName, std::string_view /*assemblyName*/) {
    if (const auto known = _types.find(typeName); known != _types.end()) {
        return known->second;
    }
    const Type* type = Type::Find(typeName);
    if (type) {
        _types.emplace(typeName, type);
    }
    return type;
}

bool TypeCache::TryGetType(const std::string& typeName, const Type*& type, std::string_view assemblyName) {
    type = GetType(typeName, assemblyName);
    return type != nullptr;
}

TypeCache& TypeCacheSingleton::GetInstance() {
    static TypeCache instance;
    return instance;
}

} // namespace Tessaro::Utils
