#pragma once

#include "engine/core/delegate.h"
#include "framework/core/disposable.h"

#include <exception>

namespace Tessaro::Crash {

/// Reports crashes, and the errors and exceptions that reach the log, to the backend.
class ICrashReporter : public virtual IDisposable {
public:
    /// For diagnostics.
    virtual void ForceCrash() = 0;

    /// Whether logged errors become reports.
    virtual bool ErrorLogActive() const = 0;
    virtual void SetErrorLogActive(bool active) = 0;
    /// Whether logged exceptions become reports.
    virtual bool ExceptionLogActive() const = 0;
    virtual void SetExceptionLogActive(bool active) = 0;

    /// In this run or, until this one says otherwise, in the one before.
    virtual bool WasEnabled() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;

    /// Lets the exceptions that were already reported be reported again.
    virtual void ClearUniqueExceptions() = 0;
    /// Sends the crashes that keep the game from loading, and calls back once.
    virtual void SendCrashesBeforeLogin(Velder::Callback<> callback) = 0;
    virtual void ReportHandledException(const std::exception& exception) = 0;
};

} // namespace Tessaro::Crash
