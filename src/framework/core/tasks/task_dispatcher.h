#pragma once

#include "framework/core/tasks/task.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Tessaro::Utils {

/// Runs tasks on worker threads, a limited number at a time, and reports their completion from `Update`.
class TaskDispatcher {
public:
    explicit TaskDispatcher(int maxSimultaneousTasks = 1);
    /// Waits for the work that has begun and drops the rest.
    ~TaskDispatcher();

    void Dispatch(const Velder::Ref<Task>& task);
    /// Calls the completion callbacks of the tasks that have finished, in the order in which they did.
    void Update();

private:
    void Work();
    void RunTask(Task* task);
    void StartNextPendingTask();

    const int _maxSimultaneousTasks;
    /// Keeps the tasks alive. Handles are not for other threads, so the queues hold plain pointers.
    std::vector<Velder::Ref<Task>> _tasks;
    std::vector<std::thread> _workers;

    std::mutex _mutex;
    std::condition_variable _workAvailable;
    int _numRunningTasks = 0;
    bool _stopping = false;
    std::deque<Task*> _pendingTasks;
    /// Tasks that have a slot and wait only for a worker to wake.
    std::deque<Task*> _startedTasks;
    std::vector<Task*> _completedTasks;
};

} // namespace Tessaro::Utils
