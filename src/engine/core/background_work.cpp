#include "engine/core/background_work.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

namespace Velder::BackgroundWork::Detail {
namespace {

/// Few threads: the work is there to overlap the main thread's, and the drawing has threads of its own. Enough that a
/// scene's pictures, read back behind a loading screen while the main thread waits, take a fraction of a second.
constexpr unsigned kMostThreads = 4;

class Workers {
public:
    Workers() {
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, kMostThreads + 1) - 1;
        for (unsigned index = 0; index < count; ++index) {
            _threads.emplace_back([this](std::stop_token stop) { Serve(stop); });
        }
    }

    /// Work still queued is left to whoever needs it.
    ~Workers() {
        for (std::jthread& thread : _threads) {
            thread.request_stop();
        }
        _available.notify_all();
    }

    void Add(std::shared_ptr<Task> task) {
        {
            const std::lock_guard lock(_mutex);
            _queue.push_back(std::move(task));
        }
        _available.notify_one();
    }

private:
    void Serve(const std::stop_token& stop) {
        while (true) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(_mutex);
                if (!_available.wait(lock, stop, [this] { return !_queue.empty(); }) || stop.stop_requested()) {
                    return;
                }
                task = std::move(_queue.front());
                _queue.pop_front();
            }
            task->RunUnlessBegun();
        }
    }

    std::mutex _mutex;
    std::condition_variable_any _available;
    std::deque<std::shared_ptr<Task>> _queue;
    std::vector<std::jthread> _threads;
};

} // namespace

void Task::RunUnlessBegun() {
    if (_begun.exchange(true)) {
        return;
    }
    Work();
    {
        const std::lock_guard lock(_mutex);
        _done = true;
    }
    _finished.notify_all();
}

void Task::Finish() {
    RunUnlessBegun();
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [this] { return _done; });
}

bool Task::IsDone() {
    const std::lock_guard lock(_mutex);
    return _done;
}

void Queue(std::shared_ptr<Task> task) {
    static Workers workers;
    workers.Add(std::move(task));
}

} // namespace Velder::BackgroundWork::Detail
