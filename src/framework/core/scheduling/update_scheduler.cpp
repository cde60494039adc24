/*
 * Drives registered elements from one `Update` a frame. Each element has a handler that joins it
 * to a timer and to a clock, and the elements of one time mode share that clock. Adding and
 * removing only fill two queues, which `Synchronize` applies before and after a pass, so the slots
 * do not move while they are walked. Within a pass the clocks are updated first, then each handler
 * asks its timer whether the element is due, and exceptions are gathered until the end.
 */
#include "framework/core/scheduling/update_scheduler.h"

#include "framework/core/base/compound_exception.h"
#include "framework/core/time/date_time.h"
#include "framework/core/time/time_utils.h"

#include <algorithm>
#include <limits>

using namespace Velder;

namespace Tessaro::Utils {
namespace {

// Clamped at both ends, because a wall clock can be set back as well as forward and a plain cast
// would wrap.
int Saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The cast cuts off the fraction, so half a millisecond is added first: 0.0166 seconds becomes
// about 17.1 and gives 17, while 0.0164 becomes about 16.9 and gives 16.
int ToNearestMillisecond(float seconds) {
    return static_cast<int>((seconds + 0.0005f) * 1000);
}

/// The value of `mode`, entered when it is missing.
template <class Sources, class Mode, class Create>
auto FindOrCreate(Sources& sources, Mode mode, Create create) {
    // The handle is returned by value, so it does not depend on the container staying unchanged.
    if (const auto* source = sources.Find(mode)) {
        return *source;
    }
    return sources.Add(mode, create(mode));
}

// The wall clocks read universal time: local time would hand every element one step of an hour, forward or back,
// when daylight saving begins or ends.
DateTime WallClockNow() {
    return DateTime::UtcNow();
}

} // namespace

// Timers.

template <class T>
class UpdateScheduler::IUpdateableTimer : public Object {
public:
    /// True when the element is due now; `interval` is then the time to hand it.
    virtual bool Step(T delta, T& interval) = 0;
};

// Due in every frame, even when the delta is 0, as on scaled time while the game is paused.
template <class T>
class UpdateScheduler::ContinuousTimer final : public IUpdateableTimer<T> {
public:
    bool Step(T delta, T& interval) override {
        interval = delta;
        return true;
    }
};

/// The remainder is kept, so that the backlog of a long frame is paid off with one call a frame.
class UpdateScheduler::FixedFloatTimer final : public IUpdateableTimer<float> {
public:
    explicit FixedFloatTimer(float interval) : _interval(interval) {}

    // With an interval of 0.1, a delta of 0.25 makes the element due and leaves 0.15. A next delta
    // of 0.02 brings that to 0.17, so it is due again and 0.07 remains. The element is handed 0.1
    // each time, not the frame's delta.
    bool Step(float delta, float& interval) override {
        _current += delta;
        interval = 0;
        if (_interval <= _current) {
            _current -= _interval;
            interval = _interval;
            return true;
        }
        return false;
    }

private:
    float _interval;
    // Starting at 0 makes a new element wait until a whole interval has been counted.
    float _current = 0;
};

// The same accounting in whole units of its clock. `CreateTimer` passes only intervals of 1 or
// more.
class UpdateScheduler::FixedIntTimer final : public IUpdateableTimer<int> {
public:
    explicit FixedIntTimer(int interval) : _interval(interval) {}

    bool Step(int delta, int& interval) override {
        _current += delta;
        interval = 0;
        if (_current >= _interval) {
            _current -= _interval;
            interval = _interval;
            return true;
        }
        return false;
    }

private:
    int _interval;
    /// Wider than a step, so that many long frames in a row cannot overflow it.
    std::int64_t _current = 0;
};

// A fixed timer of interval 0 would hand out 0 as the elapsed time, so such intervals get the
// continuous timer, which hands out the real delta.
Ref<UpdateScheduler::IUpdateableTimer<float>> UpdateScheduler::CreateTimer(float interval) {
    if (interval <= 0) {
        return Make<ContinuousTimer<float>>();
    }
    return Make<FixedFloatTimer>(interval);
}

Ref<UpdateScheduler::IUpdateableTimer<int>> UpdateScheduler::CreateTimer(int interval) {
    if (interval < 1) {
        return Make<ContinuousTimer<int>>();
    }
    return Make<FixedIntTimer>(interval);
}

// Clocks.

template <class T>
class UpdateScheduler::IDeltaTimeSource : public Object {
public:
    // Called once a pass, before the handlers, so all elements on this clock read the same
    // `Value`.
    virtual void Update(float scaledDelta, float unscaledDelta) = 0;
    T Value() const { return _value; }

protected:
    // A clock made during a pass stays at 0 until the next one, which is also the first that steps
    // the element it was made for.
    T _value = 0;
};

class UpdateScheduler::ScaledDeltaTimeSource final : public IDeltaTimeSource<float> {
public:
    void Update(float scaledDelta, float) override { _value = scaledDelta; }
};

class UpdateScheduler::UnscaledDeltaTimeSource final : public IDeltaTimeSource<float> {
public:
    void Update(float, float unscaledDelta) override { _value = unscaledDelta; }
};

class UpdateScheduler::ScaledMillisDeltaTimeSource final : public IDeltaTimeSource<int> {
public:
    void Update(float scaledDelta, float) override { _value = ToNearestMillisecond(scaledDelta); }
};

class UpdateScheduler::UnscaledMillisDeltaTimeSource final : public IDeltaTimeSource<int> {
public:
    void Update(float, float unscaledDelta) override { _value = ToNearestMillisecond(unscaledDelta); }
};

/// The first reading of a wall clock gives 0.
class UpdateScheduler::RealDeltaTimeSource final : public IDeltaTimeSource<float> {
public:
    void Update(float, float) override {
        const double now = TimeUtils::GetTimestampDouble(WallClockNow());
        // `min()` is the smallest positive normal double, not the most negative value, so this
        // asks whether a timestamp has been taken yet.
        if (_timestamp < std::numeric_limits<double>::min()) {
            _timestamp = now;
        }
        // Subtracted as doubles and narrowed afterwards: near 1.7 billion, neighbouring floats are
        // 128 apart, and a frame's difference would be lost.
        _value = static_cast<float>(now - _timestamp);
        _timestamp = now;
    }

private:
    double _timestamp = 0;
};

class UpdateScheduler::RealMillisDeltaTimeSource final : public IDeltaTimeSource<int> {
public:
    void Update(float, float) override {
        const std::int64_t now = TimeUtils::GetTimestampMilliseconds(WallClockNow());
        if (_timestamp <= 0) {
            _timestamp = now;
        }
        _value = Saturate(now - _timestamp);
        _timestamp = now;
    }

private:
    std::int64_t _timestamp = 0;
};

/// In units of 100 nanoseconds; a gap of more than about 214 seconds saturates.
class UpdateScheduler::TicksDeltaTimeSource final : public IDeltaTimeSource<int> {
public:
    void Update(float, float) override {
        const std::int64_t now = WallClockNow().SinceEpoch.Ticks;
        if (_ticks <= 0) {
            _ticks = now;
        }
        _value = Saturate(now - _ticks);
        _ticks = now;
    }

private:
    std::int64_t _ticks = 0;
};

Ref<UpdateScheduler::IDeltaTimeSource<float>> UpdateScheduler::CreateSource(UpdateableTimeMode mode) {
    switch (mode) {
    case UpdateableTimeMode::GameTimeScaled:
        return Make<ScaledDeltaTimeSource>();
    case UpdateableTimeMode::GameTimeUnscaled:
        return Make<UnscaledDeltaTimeSource>();
    case UpdateableTimeMode::RealTime:
        return Make<RealDeltaTimeSource>();
    }
    // Reached only by a value that is none of the enumerators.
    throw InvalidOperationException("Unsupported time mode.");
}

Ref<UpdateScheduler::IDeltaTimeSource<int>> UpdateScheduler::CreateSource(UpdateableTimeIntMode mode) {
    switch (mode) {
    case UpdateableTimeIntMode::Ticks:
        return Make<TicksDeltaTimeSource>();
    case UpdateableTimeIntMode::GameTimeScaled:
        return Make<ScaledMillisDeltaTimeSource>();
    case UpdateableTimeIntMode::GameTimeUnscaled:
        return Make<UnscaledMillisDeltaTimeSource>();
    case UpdateableTimeIntMode::RealTime:
        return Make<RealMillisDeltaTimeSource>();
    }
    throw InvalidOperationException("Unsupported time mode.");
}

// A clock stays in the map once it is made and is read in every pass, even with no elements left
// on it. An element added later to a wall clock is therefore not handed the time that passed in
// between.
Ref<UpdateScheduler::IDeltaTimeSource<float>> UpdateScheduler::GetSource(UpdateableTimeMode mode) {
    // The lambda picks the overload; the bare name `CreateSource` could not be deduced as a
    // template argument.
    return FindOrCreate(_floatSources, mode, [](UpdateableTimeMode made) { return CreateSource(made); });
}

Ref<UpdateScheduler::IDeltaTimeSource<int>> UpdateScheduler::GetSource(UpdateableTimeIntMode mode) {
    return FindOrCreate(_intSources, mode, [](UpdateableTimeIntMode made) { return CreateSource(made); });
}

// Handlers.

class UpdateScheduler::IUpdateableHandler : public Object {
public:
    virtual void Update() = 0;
};

// Uses the timer only to decide whether to call, as the element takes no time argument. The strong
// handle here keeps the element alive, since its slot has only a weak one.
template <class T>
class UpdateScheduler::UpdateableHandler final : public IUpdateableHandler {
public:
    UpdateableHandler(Ref<IUpdateableTimer<T>> timer, Ref<IUpdateable> updateable, Ref<IDeltaTimeSource<T>> source)
        : _timer(std::move(timer)), _updateable(std::move(updateable)), _source(std::move(source)) {}

    void Update() override {
        if (T interval{}; _timer->Step(_source->Value(), interval)) {
            _updateable->Update();
        }
    }

private:
    Ref<IUpdateableTimer<T>> _timer;
    Ref<IUpdateable> _updateable;
    Ref<IDeltaTimeSource<T>> _source;
};

// Hands on what the timer reports: the frame's delta without an interval, otherwise exactly the
// interval.
template <class T>
class UpdateScheduler::DeltaUpdateableHandler final : public IUpdateableHandler {
public:
    DeltaUpdateableHandler(Ref<IUpdateableTimer<T>> timer, Ref<IDeltaUpdateable<T>> updateable,
                           Ref<IDeltaTimeSource<T>> source)
        : _timer(std::move(timer)), _updateable(std::move(updateable)), _source(std::move(source)) {}

    void Update() override {
        if (T interval{}; _timer->Step(_source->Value(), interval)) {
            _updateable->Update(interval);
        }
    }

private:
    Ref<IUpdateableTimer<T>> _timer;
    Ref<IDeltaUpdateable<T>> _updateable;
    Ref<IDeltaTimeSource<T>> _source;
};

// The registry.

bool UpdateScheduler::Registry::Contains(const Weak<Object>& element) const {
    return std::ranges::find(_slots, element, &Slot::element) != _slots.end();
}

// An element that is already present keeps its place and gets the new handler. Otherwise a free
// slot is filled before the list grows: with A, B and C, removing B and adding D gives A, D, C, so
// the order of calls need not be the order of adding.
void UpdateScheduler::Registry::Set(Slot slot) {
    if (const auto present = std::ranges::find(_slots, slot.element, &Slot::element); present != _slots.end()) {
        *present = std::move(slot);
    } else if (_freeSlots.empty()) {
        _slots.push_back(std::move(slot));
    } else {
        _slots[_freeSlots.back()] = std::move(slot);
        _freeSlots.pop_back();
    }
}

void UpdateScheduler::Registry::Remove(const Weak<Object>& element) {
    if (const auto slot = std::ranges::find(_slots, element, &Slot::element); slot != _slots.end()) {
        // The slot is emptied and not erased, because erasing would shift the indices kept in
        // `_freeSlots`.
        _freeSlots.push_back(slot - _slots.begin());
        *slot = {};
    }
}

void UpdateScheduler::Add(const Ref<IUpdateable>& elm, UpdateableTimeMode mode, float interval) {
    if (elm) {
        const Ref<IDeltaTimeSource<float>> source = GetSource(mode);
        // The key is the object behind the interface, which lets the registry recognise it
        // whichever overload it comes through.
        DoAdd(elm.AsObject(), Make<UpdateableHandler<float>>(CreateTimer(interval), elm, source));
    }
}

void UpdateScheduler::Add(const Ref<IDeltaUpdateable<>>& elm, UpdateableTimeMode mode, float interval) {
    if (elm) {
        const Ref<IDeltaTimeSource<float>> source = GetSource(mode);
        DoAdd(elm.AsObject(), Make<DeltaUpdateableHandler<float>>(CreateTimer(interval), elm, source));
    }
}

void UpdateScheduler::Add(const Ref<IDeltaUpdateable<int>>& elm, UpdateableTimeIntMode mode, int interval) {
    if (elm) {
        const Ref<IDeltaTimeSource<int>> source = GetSource(mode);
        DoAdd(elm.AsObject(), Make<DeltaUpdateableHandler<int>>(CreateTimer(interval), elm, source));
    }
}

void UpdateScheduler::DoAdd(const Weak<Object>& element, Ref<IUpdateableHandler> handler) {
    // Takes back a queued removal; otherwise `DoContains` would go on denying the element until
    // the next `Synchronize`.
    if (const auto removal = std::ranges::find(_elementsToRemove, element); removal != _elementsToRemove.end()) {
        _elementsToRemove.erase(removal);
    }
    // The handler brings a new timer, so adding an element again restarts its interval.
    _elementsToAdd.Set({element, std::move(handler)});
    _dirty = true;
}

void UpdateScheduler::DoRemove(const Weak<Object>& element) {
    // Free slots reach this from `Update` and have no identity. Queued as removals, they could
    // match an empty slot and list it as free twice. A destroyed element still has its identity
    // and passes.
    if (element.Identity()) {
        _elementsToRemove.push_back(element);
        // Cancels an addition that has not been applied yet, so adding and then removing between
        // two passes leaves nothing registered.
        _elementsToAdd.Remove(element);
        _dirty = true;
    }
}

// Answers as if the queued changes had been applied already, so the result follows `Add` and
// `Remove` at once, although the calls to the element change only with the next pass.
bool UpdateScheduler::DoContains(const Weak<Object>& element) const {
    if (!element || std::ranges::find(_elementsToRemove, element) != _elementsToRemove.end()) {
        return false;
    }
    return _elementsToAdd.Contains(element) || _elements.Contains(element);
}

void UpdateScheduler::Synchronize() {
    if (!std::exchange(_dirty, false)) {
        return;
    }
    // Both queues are swapped out before the registry changes. Dropping a handler can destroy its
    // element, and anything that its destructor adds or removes then lands in new queues and sets
    // `_dirty` again.
    const Registry additions = std::exchange(_elementsToAdd, {});
    // Removals go first, so that additions can take the slots they free.
    for (const Weak<Object>& element : std::exchange(_elementsToRemove, {})) {
        _elements.Remove(element);
    }
    for (const Registry::Slot& slot : additions.Slots()) {
        // An addition that was cancelled by `DoRemove` has left an empty slot in the queue.
        if (slot.handler) {
            _elements.Set(slot);
        }
    }
}

void UpdateScheduler::Update(float scaledDt, float unscaledDt) {
    Synchronize();
    // Cleared at the start, so exceptions raised at the end of one pass are not reported again by
    // the next.
    _exceptions.clear();
    // All clocks are updated before any element runs, so the time spent in one element does not
    // change the delta of the next.
    for (const auto& [mode, source] : _floatSources) {
        source->Update(scaledDt, unscaledDt);
    }
    for (const auto& [mode, source] : _intSources) {
        source->Update(scaledDt, unscaledDt);
    }
    for (const Registry::Slot& slot : _elements.Slots()) {
        if (!slot.element) {
            // A free slot, or an element that was destroyed without being removed.
            DoRemove(slot.element);
            continue;
        }
        // An element that throws does not keep the rest from being called; its exception is held
        // until all have had their turn.
        try {
            slot.handler->Update();
        } catch (const std::exception&) {
            _exceptions.push_back(std::current_exception());
        }
    }
    // Should this throw, the changes queued during the pass wait for the `Synchronize` that opens
    // the next one.
    CompoundException::Trigger(_exceptions);
    // Lets go of elements removed during the pass now, without holding them for another frame.
    Synchronize();
}

} // namespace Tessaro::Utils
