/*
 * Forwards breadcrumbs to the native crash module and manages the files that its dumps end up in.
 * Entries are formatted here and handed over at once, so no text is kept on this side. Once the
 * storage paths are known, the dump path is set and a dump left by the previous run is copied
 * under a second name; the read methods then look at those two files, never at the module's
 * memory.
 */
#include "framework/backend/crash/breadcrumbs/breadcrumb_manager.h"

#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/files/paths_manager.h"
#include "host/crash/crash_entries.h"

#include <ctime>
#include <filesystem>

namespace Tessaro::Crash {
namespace {

std::optional<std::string> ReadIfThere(const std::string& path) {
    return Velder::Files::IsFile(path) ? Velder::Files::Read(path) : std::nullopt;
}

} // namespace

void BreadcrumbManagerBinding::SetMaxLogs(int maxLogs) {
    Host::TQVelderBreadcrumbManager_SetMaxLogs(maxLogs);
}

void BreadcrumbManagerBinding::SetDumpFilePath(const std::string& directory, const std::string& fileName) {
    Host::TQVelderBreadcrumbManager_SetDumpFilePath(directory.c_str(), fileName.c_str());
}

void BreadcrumbManagerBinding::Log(const std::string& line) {
    Host::TQVelderBreadcrumbManager_Log(line.c_str());
}

void BreadcrumbManagerBinding::DumpToFile() {
    Host::TQVelderBreadcrumbManager_DumpToFile();
}

// The count is ignored: the native call takes no argument.
void BreadcrumbManagerBinding::Clear(int) {
    Host::TQVelderBreadcrumbManager_Clear();
}

std::string BreadcrumbManager::Breadcrumb::ToString() const {
    const std::time_t time = static_cast<std::time_t>(timestamp);
    std::tm local{};
    localtime_r(&time, &local);
    // The pattern gives 19 characters for a four-digit year, as in "2001/02/03 04:05:06", so 32
    // bytes leave room for the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return std::string(text) + " \t" + info;
}

BreadcrumbManager::BreadcrumbManager() {
    // Logging needs no path, so this entry can be made before the paths are loaded; the file work
    // waits for the callback.
    Log("Breadcrumb Log");
    IO::PathsManager::CallOnLoaded(Velder::Delegate<void()>(&BreadcrumbManager::InitializeFiles));
}

void BreadcrumbManager::InitializeFiles() {
    // The flag is static, so a second manager in the same process does not copy again and
    // overwrite the old log with this run's dump.
    if (std::exchange(_initialized, true)) {
        return;
    }
    BreadcrumbManagerBinding::SetDumpFilePath(BreadcrumbDirectoryPath(), BreadcrumbFilename());
    if (Velder::Files::IsFile(BreadcrumbLogPath())) {
        std::error_code ignored;
        // Copies instead of moving, so until a new dump or RemoveData the current file still holds
        // the previous run's text. A failed copy is ignored and startup goes on.
        std::filesystem::copy_file(BreadcrumbLogPath(), BreadcrumbLogPath(LastSessionBreadcrumbsName),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

void BreadcrumbManager::Log(const std::string& info) {
    BreadcrumbManagerBinding::Log(Breadcrumb{Utils::TimeUtils::Timestamp(), info}.ToString());
}

void BreadcrumbManager::DumpToFile() {
    BreadcrumbManagerBinding::DumpToFile();
}

void BreadcrumbManager::RemoveData() {
    std::error_code ignored;
    std::filesystem::remove(BreadcrumbLogPath(), ignored);
    std::filesystem::remove(BreadcrumbLogPath(LastSessionBreadcrumbsName), ignored);
}

std::optional<std::string> BreadcrumbManager::CurrentBreadcrumb() const {
    // Entries logged since the last dump are not included; an absent file gives nullopt.
    return ReadIfThere(BreadcrumbLogPath());
}

std::optional<std::string> BreadcrumbManager::OldBreadcrumb() const {
    return ReadIfThere(BreadcrumbLogPath(LastSessionBreadcrumbsName));
}

bool BreadcrumbManager::HasOldBreadcrumb() const {
    return Velder::Files::IsFile(BreadcrumbLogPath(LastSessionBreadcrumbsName));
}

std::string BreadcrumbManager::BreadcrumbDirectoryPath() {
    return IO::PathsManager::PersistentDataPath() + "/breadcrumb/";
}

std::string BreadcrumbManager::BreadcrumbFilename(const std::string& uuid) {
    // With "old" the name is "Breadcrumb-old.log"; without an id the dash is dropped too.
    return Velder::Format("Breadcrumb{0}.log", uuid.empty() ? std::string() : "-" + uuid);
}

std::string BreadcrumbManager::BreadcrumbLogPath(const std::string& uuid) {
    return BreadcrumbDirectoryPath() + BreadcrumbFilename(uuid);
}

} // namespace Tessaro::Crash
