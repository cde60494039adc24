#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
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

/// Checks for builds that define `DEBUG`; elsewhere they do nothing at all. A check whose function gives a text has
/// the function called and the text dropped; the others report nothing.
template <class Check>
void Assert(const Check& check, std::string_view msg = {}) {
#ifdef DEBUG
    if constexpr (std::is_invocable_r_v<std::string, const Check&>) {
        static_cast<void>(check());
    }
#endif
}

/// Pausing play is for an editor, and there is none.
inline void Break() {}

[[deprecated("Use Log class instead")]] inline void Log(std::string_view) {}
[[deprecated("Use Log.e instead")]] inline void LogError(std::string_view) {}
[[deprecated("Use Log.x instead")]] inline void LogException(const std::exception&) {}
[[deprecated("Use Log.w instead")]] inline void LogWarning(std::string_view) {}

} // namespace Tessaro::Base::DebugUtils
