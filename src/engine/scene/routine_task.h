#pragma once

#include "engine/scene/routine.h"

#include <cstdint>
#include <vector>

namespace Velder::Detail {

using RoutineFrame = std::coroutine_handle<RoutinePromise>;

/// What the copies of a routine share. It outlives the frame, so that a finished routine still says so.
struct RoutineState {
    std::uint32_t shares = 1;
    RoutineFrame frame;
};

/// Runs a frame to its next wait or its end, and says whether it waits. An ended frame is freed, and what it threw
/// comes out here.
bool ResumeFrame(RoutineFrame frame);
/// Frees a frame that has ended, or that every copy of its routine has dropped, and throws what it threw.
void EndFrame(RoutineFrame frame);

/// A started routine with those nested in it.
///
/// What a task waits for is kept in a table of the engine's, in order of starting, so that a frame in which the
/// routines only wait again resumes each one's frame without reaching its task.
struct RoutineTask final : Object {
    /// Resumes, in order of starting, the tasks whose wait is over.
    static void ResumeAll(bool atEndOfFrame);

    static void* operator new(std::size_t size);
    static void operator delete(void* task, std::size_t size) noexcept;

    RoutineTask(const Routine& root, const Weak<Object>& host) : root(root), host(host), _stack{root} {}

    void Start();
    void Stop();
    bool IsRunning() const { return !_stack.empty(); }

    Routine root;
    Weak<Object> host;

private:
    static constexpr std::uint32_t NoSlot = ~std::uint32_t{0};

    /// Lets go of the tasks that have ended.
    static void Forget();

    RoutineFrame Top() const;
    /// Runs the routines until one waits or all end. `waits` says what the top one did in its last step.
    void RunOn(bool waits);
    /// Frees `ended`, the top frame, when it has ended, then runs on; what is thrown ends the task.
    void Guarded(bool waits, RoutineFrame ended);
    void Fail(const std::exception& exception);
    /// Takes the task out of the frame loop's table.
    void End();

    std::vector<Routine> _stack;
    /// Where the frame loop keeps what the task waits for.
    std::uint32_t _slot = NoSlot;
};

} // namespace Velder::Detail
