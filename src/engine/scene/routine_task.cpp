#include "engine/scene/routine_task.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type.h"
#include "engine/core/time.h"

namespace Velder::Detail {

namespace {

std::vector<Ref<RoutineTask>>& Tasks() {
    static auto& tasks = *new std::vector<Ref<RoutineTask>>;
    return tasks;
}

bool frameIsEnding = false;

} // namespace

void RoutineTask::ResumeAll(bool atEndOfFrame) {
    std::vector<Ref<RoutineTask>>& tasks = Tasks();
    frameIsEnding = atEndOfFrame;
    bool anyEnded = false;
    for (std::size_t i = 0, count = tasks.size(); i < count; ++i) {
        RoutineTask& task = *tasks[i];
        task.Resume(atEndOfFrame, false);
        anyEnded |= !task.IsRunning();
    }
    frameIsEnding = false;
    if (anyEnded) {
        std::erase_if(tasks, [](const Ref<RoutineTask>& task) { return !task->IsRunning(); });
    }
}

void RoutineTask::Start() {
    Tasks().push_back(this);
    Resume(false, true);
}

void RoutineTask::Stop() {
    // Ending a routine destroys its locals, which may look at this task.
    const std::vector<Routine> ended = std::exchange(_stack, {});
    root = {};
}

void RoutineTask::Resume(bool atEndOfFrame, bool starting) {
    try {
        if (starting || (IsRunning() && IsDue(atEndOfFrame))) {
            Advance();
        }
    } catch (const std::exception& exception) {
        const Object* owner = host.AsObject();
        Debug::LogException(exception, "a routine on " + (owner ? owner->GetType().Name() : "a freed behaviour"));
        Stop();
    }
}

bool RoutineTask::IsDue(bool atEndOfFrame) {
    const bool sameFrame = _yieldedInFrame == Time::FrameCount();
    if (atEndOfFrame || _wait == Yielded::Kind::EndOfFrame) {
        return atEndOfFrame && _wait == Yielded::Kind::EndOfFrame && !(sameFrame && _yieldedAtEndOfFrame);
    }
    if (sameFrame) {
        return false;
    }
    // Sixty steps of a sixtieth must make a second, however they round.
    constexpr float Slack = 1e-5f;
    switch (_wait) {
    case Yielded::Kind::Seconds:
        return (_secondsLeft -= Time::DeltaTime()) <= Slack;
    case Yielded::Kind::RealSeconds:
        return (_secondsLeft -= Time::UnscaledDeltaTime()) <= Slack;
    case Yielded::Kind::Condition: {
        const Routine top = _stack.back();
        return top.Current().GetKind() != Yielded::Kind::Condition || top.Current().IsConditionMet();
    }
    default:
        return true;
    }
}

void RoutineTask::Advance() {
    while (IsRunning()) {
        const Routine top = _stack.back();
        const bool yielded = top.MoveNext();
        if (!IsRunning()) {
            return;
        }
        if (!yielded) {
            _stack.pop_back();
            continue;
        }
        const Yielded& wait = top.Current();
        if (wait.GetKind() == Yielded::Kind::Routine) {
            _stack.push_back(wait.Nested());
        } else if (wait.GetKind() != Yielded::Kind::Condition || !wait.IsConditionMet()) {
            _wait = wait.GetKind();
            _secondsLeft = wait.Seconds();
            _yieldedInFrame = Time::FrameCount();
            _yieldedAtEndOfFrame = frameIsEnding;
            return;
        }
    }
    root = {};
}

} // namespace Velder::Detail
