#pragma once

#include <string_view>

namespace Tessaro::Connection {

/// The entry points of the application's native modules, by module and name; the module registers them as it
/// loads. None when the module lacks that entry point.
class NativeModule {
public:
    using EntryPoint = void (*)();

    static EntryPoint Find(std::string_view module, std::string_view name);
    static void Register(std::string_view module, std::string_view name, EntryPoint entry);
};

} // namespace Tessaro::Connection
