#pragma once

#include "engine/core/object.h"

#include <exception>
#include <optional>
#include <string>

namespace Tessaro::Crash {

/// Keeps the last things that happened, for the report of a crash.
class IBreadcrumbManager {
public:
    virtual ~IBreadcrumbManager() = default;

    virtual void Log(const std::string& info) = 0;
    virtual void DumpToFile() = 0;
    virtual void RemoveData() = 0;

    /// The text of the latest dump.
    virtual std::optional<std::string> CurrentBreadcrumb() const = 0;
    /// The text that an earlier run left when it did not quit normally.
    virtual std::optional<std::string> OldBreadcrumb() const = 0;
    virtual bool HasOldBreadcrumb() const = 0;

    /// The crash reporter reports and clears it on its next tick.
    std::exception_ptr LogException;
};

/// Stands in when crash reporting is switched off.
class EmptyBreadcrumbManager final : public Velder::Object, public IBreadcrumbManager {
public:
    void Log(const std::string&) override {}
    void DumpToFile() override {}
    void RemoveData() override {}
    std::optional<std::string> CurrentBreadcrumb() const override { return {}; }
    std::optional<std::string> OldBreadcrumb() const override { return {}; }
    bool HasOldBreadcrumb() const override { return false; }
};

} // namespace Tessaro::Crash
