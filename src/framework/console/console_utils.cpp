#include "framework/console/console_utils.h"

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Tessaro::Console::ConsoleUtils {

namespace {

/// The class name without its namespaces.
std::string ShortTypeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

} // namespace

void WriteOutput(std::string_view data) {
    std::fwrite(data.data(), 1, data.size(), stdout);
    std::fflush(stdout);
}

void WriteException(const std::exception& e, const std::optional<std::string>& msg) {
    if (msg) {
        WriteOutput(*msg + "\n");
    }
    // A C++ exception carries no stack trace, so a higher verbosity adds nothing here.
    WriteOutput(ShortTypeName(e) + ": " + e.what() + "\n");
}

} // namespace Tessaro::Console::ConsoleUtils
