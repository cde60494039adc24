#include "host/crash/crash_entries.h"
#include "host/crash/fixed_text.h"
#include "host/crash/line_ring.h"

#include <algorithm>
#include <filesystem>

namespace Host {
namespace {

constinit LineRing breadcrumbs;
constinit FixedText dumpPath;

} // namespace

void TQVelderBreadcrumbManager_SetDumpFilePath(const char* directory, const char* fileName) {
    // Without the directory the dumps are lost, which must not stop the game.
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    dumpPath = FixedText().Append(directory).Append(fileName);
}

void TQVelderBreadcrumbManager_Log(const char* line) {
    breadcrumbs.Add(line);
}

void TQVelderBreadcrumbManager_DumpToFile() {
    breadcrumbs.WriteToFile(dumpPath.Get());
}

void TQVelderBreadcrumbManager_SetMaxLogs(std::int32_t maxLogs) {
    breadcrumbs.SetLimit(static_cast<std::size_t>(std::max(maxLogs, 0)));
}

void TQVelderBreadcrumbManager_Clear() {
    breadcrumbs.Clear();
}

} // namespace Host
