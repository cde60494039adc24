#pragma once

#include <cstdint>
#include <string_view>

/// The native crash module: a signal handler and the breadcrumb log that it can write while the process dies.
namespace Host {

/// Runs inside the signal handler, so it must not allocate or lock. It may log and dump breadcrumbs.
using CrashCallback = void (*)(const char* crashFilePath);

/// Each crash writes <path><seconds since 1970><separator><version> with the crash extension (signal and stack) and
/// with the log extension (the last log lines), and then runs the callback.
void TQVelderCrashReporter_Create(const char* path, const char* version, const char* separator,
                                  const char* crashExtension, const char* logExtension, CrashCallback callback);
void TQVelderCrashReporter_Enable();
void TQVelderCrashReporter_Disable();
[[noreturn]] void TQVelderCrashReporter_ForceCrash();

/// Creates the directory.
void TQVelderBreadcrumbManager_SetDumpFilePath(const char* directory, const char* fileName);
/// Safe inside a signal handler. Very long lines are cut.
void TQVelderBreadcrumbManager_Log(const char* line);
/// Safe inside a signal handler.
void TQVelderBreadcrumbManager_DumpToFile();
void TQVelderBreadcrumbManager_SetMaxLogs(std::int32_t maxLogs);
void TQVelderBreadcrumbManager_Clear();

/// Keeps a line for the log file of a later crash.
void RememberLogLine(std::string_view line);

} // namespace Host
