#include "engine/scene/routine_task.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type.h"
#include "engine/core/small_blocks.h"
#include "engine/core/time.h"

#include <algorithm>

namespace Velder::Detail {

namespace {

/// A started task as the frame loop sees it.
struct Waiting {
    /// The frame to resume when the wait is over; null once the task has ended.
    RoutineFrame top;
    RoutineTask* task = nullptr;
    int yieldedInFrame = 0;
    float secondsLeft = 0;
    Yielded::Kind wait = Yielded::Kind::NextFrame;
    bool yieldedAtEndOfFrame = false;
    /// Keeps the task until the frame loop has let go of it.
    Ref<RoutineTask> owner;
};

/// How many tasks ahead a frame is fetched, so that it is at hand when its turn comes.
constexpr std::size_t FetchAhead = 6;

struct Schedule {
    /// Indexed by a task's slot; a slot is reused only once it has left `order`.
    std::vector<Waiting> slots;
    /// The slots in order of starting.
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> freeSlots;
    std::size_t waitingForEndOfFrame = 0;
    int resuming = 0;
    bool anyEnded = false;
    bool frameIsEnding = false;
};

Schedule& TheSchedule() {
    static auto& schedule = *new Schedule;
    return schedule;
}

/// Every change to what a slot waits for goes through here, so that the count of end-of-frame waits stays true.
void SetWait(Schedule& schedule, Waiting& slot, RoutineFrame top, Yielded::Kind wait) {
    schedule.waitingForEndOfFrame -= slot.top && slot.wait == Yielded::Kind::EndOfFrame;
    slot.top = top;
    slot.wait = wait;
    schedule.waitingForEndOfFrame += top && wait == Yielded::Kind::EndOfFrame;
}

bool IsDue(Waiting& slot, bool atEndOfFrame, int frame) {
    const bool sameFrame = slot.yieldedInFrame == frame;
    if (atEndOfFrame || slot.wait == Yielded::Kind::EndOfFrame) {
        return atEndOfFrame && slot.wait == Yielded::Kind::EndOfFrame && !(sameFrame && slot.yieldedAtEndOfFrame);
    }
    if (sameFrame) {
        return false;
    }
    // Sixty steps of a sixtieth must make a second, however they round.
    constexpr float Slack = 1e-5f;
    switch (slot.wait) {
    case Yielded::Kind::Seconds:
        return (slot.secondsLeft -= Time::DeltaTime()) <= Slack;
    case Yielded::Kind::RealSeconds:
        return (slot.secondsLeft -= Time::UnscaledDeltaTime()) <= Slack;
    case Yielded::Kind::Condition: {
        const Yielded& wait = slot.top.promise().current;
        return wait.GetKind() != Yielded::Kind::Condition || wait.IsConditionMet();
    }
    default:
        return true;
    }
}

bool Step(RoutineFrame frame) {
    return frame && ResumeFrame(frame);
}

} // namespace

void* RoutineTask::operator new(std::size_t size) {
    return SmallBlocks::Allocate(size);
}

void RoutineTask::operator delete(void* task, std::size_t size) noexcept {
    SmallBlocks::Free(task, size);
}

void RoutineTask::ResumeAll(bool atEndOfFrame) {
    Schedule& schedule = TheSchedule();
    if (!atEndOfFrame || schedule.waitingForEndOfFrame > 0) {
        schedule.frameIsEnding = atEndOfFrame;
        ++schedule.resuming;
        const int frame = Time::FrameCount();
        // Tasks started meanwhile take their first step as they start, and wait for the next pass.
        for (std::size_t i = 0, count = schedule.order.size(); i < count; ++i) {
            // The frame is fetched first, then, once it is at hand, the object that the routine belongs to.
            if (i + 2 * FetchAhead < count) {
                __builtin_prefetch(schedule.slots[schedule.order[i + 2 * FetchAhead]].top.address());
            }
            if (i + FetchAhead < count) {
                if (const RoutineFrame soon = schedule.slots[schedule.order[i + FetchAhead]].top) {
                    if (const Object* self = soon.promise().self) {
                        __builtin_prefetch(self);
                        __builtin_prefetch(soon.promise().pinned.Identity());
                    }
                }
            }
            const std::uint32_t id = schedule.order[i];
            Waiting& slot = schedule.slots[id];
            const RoutineFrame top = slot.top;
            try {
                if (!top || !IsDue(slot, atEndOfFrame, frame)) {
                    continue;
                }
                RoutinePromise& promise = top.promise();
                if (promise.executing) {
                    slot.task->RunOn(Step(top));
                    continue;
                }
                // The common case touches only the table and the frame: the top routine steps and waits again for
                // something that needs nothing of its task.
                promise.executing = true;
                top.resume();
                promise.executing = false;
                Waiting& after = schedule.slots[id];
                const Yielded::Kind wait = promise.current.GetKind();
                if (after.top == top && !top.done() && promise.state && wait != Yielded::Kind::Routine &&
                    wait != Yielded::Kind::Condition) {
                    if (wait != after.wait) {
                        SetWait(schedule, after, top, wait);
                    }
                    after.secondsLeft = promise.current.Seconds();
                    after.yieldedInFrame = frame;
                    after.yieldedAtEndOfFrame = atEndOfFrame;
                    continue;
                }
                const bool waits = !top.done() && promise.state;
                RoutineTask& task = *after.task;
                if (!waits) {
                    task.Guarded(false, top);
                } else {
                    task.Guarded(true, {});
                }
            } catch (const std::exception& exception) {
                schedule.slots[id].task->Fail(exception);
            }
        }
        --schedule.resuming;
        schedule.frameIsEnding = false;
    }
    if (schedule.anyEnded && schedule.resuming == 0) {
        Forget();
    }
}

void RoutineTask::Forget() {
    Schedule& schedule = TheSchedule();
    schedule.anyEnded = false;
    std::vector<Ref<RoutineTask>> ended;
    std::erase_if(schedule.order, [&](std::uint32_t id) {
        Waiting& slot = schedule.slots[id];
        if (slot.top) {
            return false;
        }
        slot.task->_slot = NoSlot;
        slot.task = nullptr;
        ended.push_back(std::move(slot.owner));
        schedule.freeSlots.push_back(id);
        return true;
    });
    // Only now, with the table whole again: a task may be the last to hold routines whose locals run code.
    ended.clear();
}

void RoutineTask::Start() {
    Schedule& schedule = TheSchedule();
    if (schedule.freeSlots.empty()) {
        _slot = static_cast<std::uint32_t>(schedule.slots.size());
        schedule.slots.emplace_back();
    } else {
        _slot = schedule.freeSlots.back();
        schedule.freeSlots.pop_back();
    }
    Waiting& slot = schedule.slots[_slot];
    slot = Waiting{.task = this, .owner = this};
    schedule.order.push_back(_slot);
    try {
        RunOn(Step(Top()));
    } catch (const std::exception& exception) {
        Fail(exception);
    }
}

void RoutineTask::Stop() {
    if (IsRunning()) {
        End();
    }
    // Ending a routine destroys its locals, which may look at this task.
    const std::vector<Routine> ended = std::exchange(_stack, {});
    root = {};
}

RoutineFrame RoutineTask::Top() const {
    const RoutineState* state = _stack.back()._state;
    return state ? state->frame : RoutineFrame();
}

void RoutineTask::Guarded(bool waits, RoutineFrame ended) {
    try {
        if (ended) {
            EndFrame(ended);
        }
        RunOn(waits);
    } catch (const std::exception& exception) {
        Fail(exception);
    }
}

void RoutineTask::RunOn(bool waits) {
    while (IsRunning()) {
        if (!waits) {
            _stack.pop_back();
            if (!IsRunning()) {
                End();
                root = {};
                return;
            }
        } else {
            const RoutineFrame top = Top();
            const Yielded& wait = top.promise().current;
            if (wait.GetKind() == Yielded::Kind::Routine) {
                _stack.push_back(wait.Nested());
            } else if (wait.GetKind() != Yielded::Kind::Condition || !wait.IsConditionMet()) {
                Schedule& schedule = TheSchedule();
                Waiting& slot = schedule.slots[_slot];
                SetWait(schedule, slot, top, wait.GetKind());
                slot.secondsLeft = wait.Seconds();
                slot.yieldedInFrame = Time::FrameCount();
                slot.yieldedAtEndOfFrame = schedule.frameIsEnding;
                return;
            }
        }
        waits = Step(Top());
    }
}

void RoutineTask::End() {
    Schedule& schedule = TheSchedule();
    if (_slot != NoSlot) {
        SetWait(schedule, schedule.slots[_slot], {}, Yielded::Kind::NextFrame);
        schedule.anyEnded = true;
    }
}

void RoutineTask::Fail(const std::exception& exception) {
    const Object* owner = host.AsObject();
    Debug::LogException(exception, "a routine on " + (owner ? owner->GetType().Name() : "a freed behaviour"));
    Stop();
}

} // namespace Velder::Detail
