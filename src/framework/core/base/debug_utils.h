#pragma once

#include <string>
#include <vector>

namespace Tessaro::Base::DebugUtils {

/// Whether this is a development build.
bool IsDebugBuild();

/// Called where an operation has failed, as a fixed place for a debugger's breakpoint.
void Stop();

/// The current call stack, followed by the given objects' texts.
std::string ComposeStackTrace(const std::vector<std::string>& objects = {});
/// Logs that text at the debug level.
void StackTrace(const std::vector<std::string>& objects = {});

} // namespace Tessaro::Base::DebugUtils
