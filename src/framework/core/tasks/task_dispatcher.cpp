/*
 * Moves tasks through queues guarded by `_mutex`: workers take them from `_startedTasks`, run them
 * unlocked and list them in `_completedTasks`, from which `Update` reports them on its caller's
 * thread. `_numRunningTasks` counts the slots in use, including started tasks that no worker has
 * picked up yet. `Dispatch` touches `_tasks` outside the lock, so it must share one thread with
 * `Update`.
 */
#include "framework/core/tasks/task_dispatcher.h"

#include <algorithm>
#include <utility>

using namespace Velder;

namespace Tessaro::Utils {

TaskDispatcher::TaskDispatcher(int maxSimultaneousTasks) : _maxSimultaneousTasks(maxSimultaneousTasks) {}

TaskDispatcher::~TaskDispatcher() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // The lock is released by now, because a worker has to take it again before it can see
    // `_stopping` and return.
    _workAvailable.notify_all();
    for (std::thread& worker : _workers) {
        worker.join();
    }
}

void TaskDispatcher::Dispatch(const Ref<Task>& task) {
    Task* const work = &*task;
    _tasks.push_back(task);

    const std::lock_guard lock(_mutex);
    if (_numRunningTasks >= _maxSimultaneousTasks) {
        _pendingTasks.push_back(work);
        return;
    }
    _startedTasks.push_back(work);
    // A thread is added only when the slots in use outnumber the threads. With one idle worker the
    // count goes from 0 to 1, and that worker is reused.
    if (++_numRunningTasks > std::ssize(_workers)) {
        _workers.emplace_back(&TaskDispatcher::Work, this);
    }
    _workAvailable.notify_one();
}

void TaskDispatcher::Update() {
    std::vector<Ref<Task>> completed;
    {
        const std::lock_guard lock(_mutex);
        for (const Task* task : std::exchange(_completedTasks, {})) {
            const auto held = std::ranges::find(_tasks, task, &Ref<Task>::Get);
            completed.push_back(std::move(*held));
            _tasks.erase(held);
        }
    }
    // Callbacks run after the lock is released, so they may call `Dispatch`, which takes the same
    // mutex.
    for (const Ref<Task>& task : completed) {
        task->OnFinished();
    }
}

void TaskDispatcher::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _workAvailable.wait(lock, [this] { return _stopping || !_startedTasks.empty(); });
        if (_stopping) {
            return;
        }
        Task* const task = _startedTasks.front();
        _startedTasks.pop_front();

        lock.unlock();
        RunTask(task);
        lock.lock();

        _completedTasks.push_back(task);
        --_numRunningTasks;
        // Needs no notification: this worker goes straight back to `wait`, whose condition sees
        // the task just queued.
        StartNextPendingTask();
    }
}

void TaskDispatcher::RunTask(Task* task) {
    try {
        task->Run();
    } catch (...) {
        // Failed work counts as finished; a task that cares keeps its own outcome.
    }
}

void TaskDispatcher::StartNextPendingTask() {
    while (!_pendingTasks.empty()) {
        Task* const task = _pendingTasks.front();
        _pendingTasks.pop_front();
        if (!task->IsCancelled()) {
            ++_numRunningTasks;
            _startedTasks.push_back(task);
            return;
        }
        // It never runs, but only `Update` may let go of it.
        _completedTasks.push_back(task);
    }
}

} // namespace Tessaro::Utils
