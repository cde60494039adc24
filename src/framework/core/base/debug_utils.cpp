#include "framework/core/base/debug_utils.h"

#include "engine/core/application.h"
#include "framework/core/base/log.h"

#include <array>
#include <cstdlib>
#include <execinfo.h>
#include <memory>

namespace Tessaro::Base::DebugUtils {

bool IsDebugBuild() {
    return Velder::Application::Settings().isDevelopmentBuild;
}

[[gnu::noinline]] void Stop() {
    // Keeps the optimiser from removing the call, and the breakpoint with it.
    asm volatile("");
}

std::string ComposeStackTrace(const std::vector<std::string>& objects) {
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), frames.size());
    const std::unique_ptr<char*[], decltype(&std::free)> names(backtrace_symbols(frames.data(), count), &std::free);

    std::string text;
    for (int frame = 0; names && frame < count; ++frame) {
        text.append(names[frame]).push_back('\n');
    }
    if (!objects.empty()) {
        text += "OBJECTS:\n";
    }
    for (const std::string& object : objects) {
        text += object + '\n';
    }
    return text;
}

void StackTrace(const std::vector<std::string>& objects) {
    LOG_D(ComposeStackTrace(objects));
}

} // namespace Tessaro::Base::DebugUtils
