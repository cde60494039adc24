/*
 * Pairs work with a completion callback, which is skipped once the task is cancelled.
 */
#include "framework/core/tasks/task.h"

namespace Tessaro::Utils {

// The flag reads the member, since the parameter is already moved from; `_completionAction` must
// therefore be declared first.
Task::Task(std::function<void()> workAction, Velder::Delegate<void()> completionAction)
    : _workAction(std::move(workAction)),
      _completionAction(std::move(completionAction)),
      _haveCompletionAction(static_cast<bool>(_completionAction)) {}

void Task::OnFinished() const {
    if (!_cancelled && _completionAction) {
        _completionAction();
    }
}

} // namespace Tessaro::Utils
