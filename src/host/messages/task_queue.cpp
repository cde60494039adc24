/*
 * Collects tasks under a lock and runs them outside it, on the draining thread.
 */
#include "host/messages/task_queue.h"

#include "engine/core/debug.h"

namespace Host {

void TaskQueue::Post(std::function<void()> task) {
    const std::lock_guard lock(_mutex);
    _tasks.push_back(std::move(task));
}

void TaskQueue::Drain() {
    std::vector<std::function<void()>> taken;
    {
        const std::lock_guard lock(_mutex);
        // Emptying the queue before running lets a task post another without a deadlock; the new
        // one waits for the next Drain.
        taken.swap(_tasks);
    }
    for (const auto& task : taken) {
        Velder::Debug::Guard(task);
    }
}

} // namespace Host
