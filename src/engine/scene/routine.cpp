#include "engine/scene/routine.h"

#include "engine/scene/routine_task.h"

namespace Velder {

namespace Detail {

/// Owns a coroutine's frame.
struct RoutineState final : Object {
    ~RoutineState() override { Finish(); }

    void Finish() {
        current = {};
        if (frame) {
            std::exchange(frame, {}).destroy();
        }
    }

    std::coroutine_handle<RoutinePromise> frame;
    Yielded current;
    std::exception_ptr failure;
    bool executing = false;
};

RoutinePromise::RoutinePromise() = default;

RoutinePromise::~RoutinePromise() {
    if (const Object* object = pinned.AsObject()) {
        --object->GetLifeline().pins;
    }
}

Routine RoutinePromise::get_return_object() {
    Routine routine;
    routine._state = Make<RoutineState>();
    state = routine._state.Get();
    state->frame = std::coroutine_handle<RoutinePromise>::from_promise(*this);
    return routine;
}

std::suspend_always RoutinePromise::yield_value(Yielded value) {
    state->current = std::move(value);
    return {};
}

void RoutinePromise::unhandled_exception() {
    state->failure = std::current_exception();
}

void RoutinePromise::Pin(const Object& self) {
    pinned = const_cast<Object*>(&self);
    ++self.GetLifeline().pins;
}

} // namespace Detail

bool Routine::MoveNext() const {
    if (IsFinished()) {
        return false;
    }
    // The routine may drop every other handle to itself, this one included.
    const Ref<Detail::RoutineState> share = _state;
    Detail::RoutineState& state = *share;
    if (state.executing) {
        throw InvalidOperationException("A routine cannot be stepped from inside itself");
    }
    state.executing = true;
    state.frame.resume();
    state.executing = false;
    if (!state.frame.done()) {
        return true;
    }
    state.Finish();
    if (state.failure) {
        std::rethrow_exception(std::exchange(state.failure, nullptr));
    }
    return false;
}

const Yielded& Routine::Current() const {
    return _state->current;
}

bool Routine::IsFinished() const {
    return !_state || !_state->frame;
}

bool RoutineHandle::IsRunning() const {
    return _task && _task->IsRunning();
}

void RoutineHandle::Stop() const {
    if (const Ref<Detail::RoutineTask> task = _task) {
        task->Stop();
    }
}

Yielded::Yielded() = default;
Yielded::Yielded(std::nullptr_t) {}
Yielded::Yielded(NextFrame) {}
Yielded::Yielded(WaitEndOfFrame) : _kind(Kind::EndOfFrame) {}
Yielded::Yielded(WaitSeconds wait) : _kind(Kind::Seconds), _seconds(wait.seconds) {}
Yielded::Yielded(WaitRealSeconds wait) : _kind(Kind::RealSeconds), _seconds(wait.seconds) {}
Yielded::Yielded(WaitUntil wait) : _kind(Kind::Condition), _isOver(wait.isOver) {}
Yielded::Yielded(Routine nested) : _kind(nested ? Kind::Routine : Kind::NextFrame), _nested(nested) {}

Yielded::Yielded(RoutineHandle started) {
    if (started) {
        *this = WaitUntil([started] { return !started.IsRunning(); });
    }
}

Yielded::Yielded(const Yielded&) = default;
Yielded::Yielded(Yielded&&) noexcept = default;
Yielded& Yielded::operator=(Yielded&&) noexcept = default;
Yielded::~Yielded() = default;

void Yielded::WaitFor(const Ref<KeepWaiting>& object) {
    if (object) {
        *this = WaitUntil([object] { return !object->ShouldKeepWaiting(); });
    }
}

} // namespace Velder
