#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Velder {

/// Work on plain values that a few background threads do ahead of need, such as reading files. Whoever needs a
/// result before a thread has begun on it does the work there and then, so that it never waits behind work that
/// nobody needs yet. The work must touch no `Object`: those belong to the main thread.
namespace BackgroundWork {

namespace Detail {

class Task {
public:
    virtual ~Task() = default;
    /// Runs the work unless another thread has begun it.
    void RunUnlessBegun();
    /// Runs the work here if nobody has begun it, or waits until it has finished.
    void Finish();
    /// Whether the work has finished, without waiting or doing it.
    bool IsDone();

protected:
    virtual void Work() = 0;

private:
    std::atomic<bool> _begun = false;
    std::mutex _mutex;
    std::condition_variable _finished;
    bool _done = false;
};

void Queue(std::shared_ptr<Task> task);

template <typename T>
class ValueTask final : public Task {
public:
    explicit ValueTask(std::function<T()> work) : _work(std::move(work)) {}

    T Take() {
        Finish();
        if (_failure) {
            std::rethrow_exception(_failure);
        }
        return std::move(*_value);
    }

private:
    void Work() override {
        try {
            _value.emplace(_work());
        } catch (...) {
            _failure = std::current_exception();
        }
        _work = nullptr;
    }

    std::function<T()> _work;
    std::optional<T> _value;
    std::exception_ptr _failure;
};

} // namespace Detail

/// The result of work begun with `Start`; an empty one holds none.
template <typename T>
class Result {
public:
    Result() = default;
    explicit Result(std::shared_ptr<Detail::ValueTask<T>> task) : _task(std::move(task)) {}

    explicit operator bool() const { return _task != nullptr; }
    /// Whether `Take` would return at once, because a background thread has finished the work.
    bool IsReady() const { return _task && _task->IsDone(); }
    /// The work's value, or what it threw; once only, after which the result is empty.
    T Take() { return std::exchange(_task, nullptr)->Take(); }

private:
    std::shared_ptr<Detail::ValueTask<T>> _task;
};

template <typename T>
Result<T> Start(std::function<T()> work) {
    auto task = std::make_shared<Detail::ValueTask<T>>(std::move(work));
    Detail::Queue(task);
    return Result<T>(std::move(task));
}

} // namespace BackgroundWork
} // namespace Velder
