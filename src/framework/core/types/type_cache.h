#pragma once

#include "engine/core/reflection/type.h"

#include <unordered_map>

namespace Tessaro::Utils {

/// Finds registered types by name and remembers those that it has found.
class TypeCache {
public:
    /// Null for an unknown name. The program is a single module, so a module name narrows nothing.
    const Velder::Type* GetType(const std::string& typeName, std::string_view assemblyName = {});
    bool TryGetType(const std::string& typeName, const Velder::Type*& type, std::string_view assemblyName = {});
    void Clear() { _types.clear(); }

private:
    std::unordered_map<std::string, const Velder::Type*> _types;
};

namespace TypeCacheSingleton {

TypeCache& GetInstance();

} // namespace TypeCacheSingleton
} // namespace Tessaro::Utils
