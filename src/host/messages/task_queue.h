#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Host {

/// Work that any thread hands over to the thread that drains the queue.
class TaskQueue {
public:
    void Post(std::function<void()> task);
    /// Runs what has been posted so far, in order. A task that fails is logged and the others still run.
    void Drain();

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
};

} // namespace Host
