/*
 * Manages the lifetime of coroutine frames and describes what they wait for. Copies of a `Routine`
 * share a counted state block that points at the frame, and the frame's promise points back at the
 * block. Either may go first, so each side clears the other's pointer before it goes. Stepping
 * passes through `ResumeFrame`, which ends a frame that has finished or lost its last copy.
 */
#include "engine/scene/routine.h"

#include "engine/core/small_blocks.h"
#include "engine/scene/routine_task.h"

#include <cstdint>
#include <new>

namespace Velder {

namespace Detail {

RoutinePromise::RoutinePromise() = default;

RoutinePromise::~RoutinePromise() {
    // Undoes the count from `Pin` when the frame is destroyed, however the routine ended; `pinned`
    // is empty for a routine without an object.
    if (const Object* object = pinned.AsObject()) {
        --object->GetLifeline().pins;
    }
}

void* RoutinePromise::operator new(std::size_t size) {
    return SmallBlocks::Allocate(size);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
    SmallBlocks::Free(frame, size);
}

Routine RoutinePromise::get_return_object() {
    Routine routine;
    routine._state = new (SmallBlocks::Allocate(sizeof(RoutineState))) RoutineState{};
    routine._state->frame = RoutineFrame::from_promise(*this);
    state = routine._state;
    return routine;
}

std::suspend_always RoutinePromise::yield_value(Yielded value) {
    current = std::move(value);
    return {};
}

void RoutinePromise::unhandled_exception() {
    // Kept instead of thrown on, so that `resume` returns normally and `ResumeFrame` can clear
    // `executing`; `EndFrame` throws it again.
    failure = std::current_exception();
}

void RoutinePromise::Pin(const Object& self) {
    pinned = const_cast<Object*>(&self);
    this->self = &self;
    ++self.GetLifeline().pins;
}

bool ResumeFrame(RoutineFrame frame) {
    RoutinePromise& promise = frame.promise();
    if (promise.executing) {
        throw InvalidOperationException("A routine cannot be stepped from inside itself");
    }
    promise.executing = true;
    frame.resume();
    promise.executing = false;
    // A null `state` means that the last copy was dropped during the step, so the frame is freed
    // here even if it stopped at a `co_yield`.
    if (!frame.done() && promise.state) {
        return true;
    }
    EndFrame(frame);
    return false;
}

void EndFrame(RoutineFrame frame) {
    RoutinePromise& promise = frame.promise();
    // The promise lies inside the frame, so the exception must be taken out before the frame is
    // destroyed.
    const std::exception_ptr failure = std::exchange(promise.failure, nullptr);
    if (promise.state) {
        // Cleared before the locals are destroyed, so that code in their destructors sees the
        // routine as finished.
        promise.state->frame = {};
    }
    frame.destroy();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace Detail

void Routine::Share() const {
    if (_state) {
        ++_state->shares;
    }
}

void Routine::Unshare() const {
    Detail::RoutineState* state = _state;
    if (!state || --state->shares > 0) {
        return;
    }
    // Read before the block that holds it is freed.
    const Detail::RoutineFrame frame = state->frame;
    SmallBlocks::Free(state, sizeof(Detail::RoutineState));
    if (frame) {
        // A frame that is running is left to whoever resumed it.
        frame.promise().state = nullptr;
        if (!frame.promise().executing) {
            frame.destroy();
        }
    }
}

bool Routine::MoveNext() const {
    if (IsFinished()) {
        return false;
    }
    // The routine may drop every other copy of itself, this one included.
    const Routine share = *this;
    return Detail::ResumeFrame(share._state->frame);
}

const Yielded& Routine::Current() const {
    static const Yielded nothing;
    return IsFinished() ? nothing : _state->frame.promise().current;
}

bool Routine::IsFinished() const {
    // A routine that was never assigned counts as finished, as does one whose frame `EndFrame` has
    // cleared.
    return !_state || !_state->frame;
}

bool RoutineHandle::IsRunning() const {
    return _task && _task->IsRunning();
}

void RoutineHandle::Stop() const {
    // Stopping destroys the routine's locals, and this handle may be one of them, so a local `Ref`
    // holds the task meanwhile.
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
// An empty routine has nothing to step into and costs a frame instead.
Yielded::Yielded(Routine nested) : _kind(nested ? Kind::Routine : Kind::NextFrame), _nested(std::move(nested)) {}

// Waiting for a started routine becomes a condition on its handle, while an empty handle stays a
// plain wait for the next frame.
Yielded::Yielded(RoutineHandle started) {
    if (started) {
        *this = WaitUntil([started] { return !started.IsRunning(); });
    }
}

Yielded::Yielded(const Yielded&) = default;
Yielded::Yielded(Yielded&&) noexcept = default;
Yielded& Yielded::operator=(Yielded&&) noexcept = default;
Yielded::~Yielded() = default;

// Null leaves the wait for the next frame. The assignment replaces the whole object, so the
// template constructor must set `_value` after this call.
void Yielded::WaitFor(const Ref<KeepWaiting>& object) {
    if (object) {
        *this = WaitUntil([object] { return !object->ShouldKeepWaiting(); });
    }
}

} // namespace Velder
