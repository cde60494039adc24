#pragma once

#include "engine/core/delegate.h"

#include <atomic>
#include <functional>

namespace Tessaro::Utils {

/// Work for another thread, with an optional callback for when it is over.
class Task final : public Velder::Object {
public:
    /// The work must touch only plain values of its own: objects belong to the main thread.
    explicit Task(std::function<void()> workAction, Velder::Delegate<void()> completionAction = {});

    /// Work that has begun is not interrupted, but its completion is no longer reported.
    void Cancel() { _cancelled = true; }
    bool IsCancelled() const { return _cancelled; }
    bool HaveCompletionAction() const { return _haveCompletionAction; }

private:
    friend class TaskDispatcher;

    void Run() const { _workAction(); }
    void OnFinished() const;

    std::function<void()> _workAction;
    Velder::Delegate<void()> _completionAction;
    std::atomic<bool> _cancelled = false;
    bool _haveCompletionAction;
};

} // namespace Tessaro::Utils
