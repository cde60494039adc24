#pragma once

#include "engine/core/delegate.h"

#include <any>
#include <coroutine>
#include <exception>
#include <utility>

namespace Velder {

class Yielded;

namespace Detail {
struct RoutinePromise;
struct RoutineState;
struct RoutineTask;
} // namespace Detail

/// A coroutine that runs over several frames. It is a named function that takes its arguments by value, and does
/// nothing until it is started on a behaviour, yielded from another routine, or stepped. Copies are the same routine.
/// A member routine keeps its object readable until it ends.
class [[nodiscard]] Routine {
public:
    using promise_type = Detail::RoutinePromise;

    Routine() = default;
    Routine(const Routine& other) noexcept : _state(other._state) { Share(); }
    Routine(Routine&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~Routine() { Unshare(); }

    explicit operator bool() const { return _state != nullptr; }
    bool operator==(const Routine& other) const { return _state == other._state; }

    /// Runs to the next `co_yield` and says whether there was one. A nested routine is not entered: it becomes
    /// `Current`. What the routine throws ends it and comes out here.
    bool MoveNext() const;
    /// What the routine last yielded; a finished routine shows a plain wait for the next frame.
    const Yielded& Current() const;
    bool IsFinished() const;

private:
    friend struct Detail::RoutinePromise;
    friend struct Detail::RoutineTask;

    void Share() const;
    void Unshare() const;

    Detail::RoutineState* _state = nullptr;
};

/// A started routine, to stop it or to wait for it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::nullptr_t) {}
    explicit RoutineHandle(const Ref<Detail::RoutineTask>& task) : _task(task) {}

    /// Whether a routine was ever assigned, running or not.
    explicit operator bool() const { return static_cast<bool>(_task); }
    bool operator==(const RoutineHandle& other) const { return _task == other._task; }

    bool IsRunning() const;
    void Stop() const;

private:
    Ref<Detail::RoutineTask> _task;
};

struct NextFrame {};
/// Resumes after the frame is drawn.
struct WaitEndOfFrame {};
/// Scaled time. Like every timed wait it costs a frame at least.
struct WaitSeconds {
    float seconds = 0;
};
struct WaitRealSeconds {
    float seconds = 0;
};

/// The routine stays suspended while this says so. It is asked at once, then in every frame.
class KeepWaiting : public Object {
public:
    virtual bool ShouldKeepWaiting() = 0;
};

/// The predicate lives in the waiting routine, so it may capture `this` and locals by reference.
struct WaitUntil {
    template <class Predicate>
    explicit WaitUntil(Predicate predicate) : isOver(Delegate<bool()>::Unowned(predicate)) {}

    Delegate<bool()> isOver;
};

template <class Predicate>
WaitUntil WaitWhile(Predicate predicate) {
    return WaitUntil([predicate] { return !predicate(); });
}

/// What a routine last yielded. A value of a type that the engine does not know waits for one frame.
class Yielded {
public:
    enum class Kind { NextFrame, EndOfFrame, Seconds, RealSeconds, Condition, Routine, Value };

    Yielded();
    Yielded(std::nullptr_t);
    Yielded(NextFrame);
    Yielded(WaitEndOfFrame);
    Yielded(WaitSeconds wait);
    Yielded(WaitRealSeconds wait);
    Yielded(WaitUntil wait);
    Yielded(Routine nested);
    Yielded(RoutineHandle started);
    template <class T>
    Yielded(T value) : Yielded() {
        if constexpr (requires { value->ShouldKeepWaiting(); }) {
            WaitFor(value);
        } else {
            _kind = Kind::Value;
        }
        _value = static_cast<T&&>(value);
    }
    Yielded(const Yielded&);
    Yielded(Yielded&&) noexcept;
    Yielded& operator=(Yielded&&) noexcept;
    ~Yielded();

    Kind GetKind() const { return _kind; }
    float Seconds() const { return _seconds; }
    const Routine& Nested() const { return _nested; }
    bool IsConditionMet() const { return _isOver(); }
    /// The type of what `As` gives; `void` for the engine's own waits.
    const std::type_info& ValueType() const { return _value.type(); }
    /// The yielded value when it has exactly this type, else null.
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&_value);
    }

private:
    friend struct Detail::RoutinePromise;

    void WaitFor(const Ref<KeepWaiting>& object);
    bool IsBareNextFrame() const { return _kind == Kind::NextFrame && !_nested && !_value.has_value(); }

    Kind _kind = Kind::NextFrame;
    float _seconds = 0;
    Routine _nested;
    Delegate<bool()> _isOver;
    std::any _value;
};

namespace Detail {

/// The part of a routine's frame that the engine reads. Frames come from the small-block pool, so the routines that
/// run together each frame lie together in memory.
struct RoutinePromise {
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    RoutinePromise();
    template <class Self, class... Args>
        requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
    explicit RoutinePromise(Self& self, Args&...) : RoutinePromise() {
        Pin(self);
    }
    ~RoutinePromise();

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Yielded value);
    /// The common wait, without building and moving a `Yielded`.
    std::suspend_always yield_value(NextFrame) {
        if (!current.IsBareNextFrame()) {
            current = Yielded();
        }
        return {};
    }
    void return_void() {}
    void unhandled_exception();

    void Pin(const Object& self);

    /// Null once every copy of the routine is dropped; a frame that is executing then is freed by whoever resumed
    /// it, once it comes back.
    RoutineState* state = nullptr;
    /// The object of a member routine, to be fetched before the routine's turn comes.
    const Object* self = nullptr;
    bool executing = false;
    Yielded current;
    std::exception_ptr failure;
    Ref<Object> pinned;
};

} // namespace Detail
} // namespace Velder
