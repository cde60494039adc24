#pragma once

#include "framework/backend/crash/breadcrumbs/i_breadcrumb_manager.h"
#include "framework/core/base/log.h"

#include <cstdint>

namespace Tessaro::Crash {

/// The native crash module's breadcrumb entry points, one static operation each.
namespace BreadcrumbManagerBinding {
void SetMaxLogs(int maxLogs);
void SetDumpFilePath(const std::string& directory, const std::string& fileName);
void Log(const std::string& line);
void DumpToFile();
void Clear(int count = 0);
} // namespace BreadcrumbManagerBinding

/// Keeps the last things that happened in the native module's memory, which a crash or a memory warning writes to a
/// file. A file that the previous run left is kept beside as the old one: that run did not quit normally.
class BreadcrumbManager final : public Velder::Object, public IBreadcrumbManager, public Base::Log::IBreadcrumbLogger {
public:
    static constexpr const char* LastSessionBreadcrumbsName = "old";

    struct Breadcrumb {
        std::string ToString() const;

        std::int64_t timestamp = 0;
        std::string info;
    };

    BreadcrumbManager();

    void Log(const std::string& info) override;
    void DumpToFile() override;
    void RemoveData() override;
    std::optional<std::string> CurrentBreadcrumb() const override;
    std::optional<std::string> OldBreadcrumb() const override;
    bool HasOldBreadcrumb() const override;
    void Leave(std::string_view message) override { Log(std::string(message)); }

    static std::string BreadcrumbDirectoryPath();
    static std::string BreadcrumbFilename(const std::string& uuid = {});
    static std::string BreadcrumbLogPath(const std::string& uuid = {});

private:
    static void InitializeFiles();

    static inline bool _initialized = false;
};

} // namespace Tessaro::Crash
