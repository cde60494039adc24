/*
 * Keeps one process-wide table of function pointers, keyed by module and name, which Register
 * fills and Find reads under the same mutex.
 */
#include "framework/realtime/native/native_module.h"

#include <map>
#include <mutex>
#include <string>

namespace Tessaro::Connection {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, NativeModule::EntryPoint, std::less<>> entries;
};

Table& Entries() {
    // Built on first use, so a module that registers during static initialisation of another
    // source file already finds it.
    static Table table;
    return table;
}

} // namespace

NativeModule::EntryPoint NativeModule::Find(std::string_view module, std::string_view name) {
    Table& table = Entries();
    const std::scoped_lock lock(table.mutex);
    const auto it = table.entries.find(std::pair{std::string(module), std::string(name)});
    return it == table.entries.end() ? nullptr : it->second;
}

void NativeModule::Register(std::string_view module, std::string_view name, EntryPoint entry) {
    Table& table = Entries();
    const std::scoped_lock lock(table.mutex);
    // Registering the same pair again replaces the earlier entry.
    table.entries[std::pair{std::string(module), std::string(name)}] = entry;
}

} // namespace Tessaro::Connection
