#include "framework/core/scheduling/update_scheduler.h"

#include "framework/core/base/compound_exception.h"
#include "framework/core/time/date_time.h"

#include <algorithm>
#include <limits>

using namespace Velder;

namespace Tessaro::Utils {
namespace {

int Saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ToNearestMillisecond(float seconds) {
    return static_cast<int>((seconds + 0.0005f) * 1000);
}

} // namespace

class UpdateScheduler::IUpdateableHandler : public Object {
public:
    virtual void Update() = 0;
};

template <class Element, class T>
class UpdateScheduler::UpdateableHandler final : public IUpdateableHandler {
public:
    UpdateableHandler(Ref<Element> updateable, const DeltaTimeSource<T>& source, T interval)
        : _updateable(std::move(updateable)), _source(source), _interval(interval) {}

    void Update() override {
        if (_interval <= 0) {
            Call(_source.value);
            return;
        }
        // The remainder is kept, so that the backlog of a long frame is paid off with one call a frame.
        _current += _source.value;
        if (_current >= _interval) {
            _current -= _interval;
            Call(_interval);
        }
    }

private:
    void Call(T elapsed) {
        if constexpr (std::is_same_v<Element, IUpdateable>) {
            _updateable->Update();
        } else {
            _updateable->Update(elapsed);
        }
    }

    Ref<Element> _updateable;
    const DeltaTimeSource<T>& _source;
    T _interval;
    std::conditional_t<std::is_integral_v<T>, std::int64_t, T> _current = 0;
};

bool UpdateScheduler::Registry::Contains(const Weak<Object>& element) const {
    return std::ranges::find(_slots, element, &Slot::element) != _slots.end();
}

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
        _freeSlots.push_back(slot - _slots.begin());
        *slot = {};
    }
}

template <class T>
std::int64_t UpdateScheduler::DeltaTimeSource<T>::Advance(std::int64_t now) {
    return isInUse ? now - std::exchange(timestamp, now).value_or(now) : 0;
}

template <class Element, class Sources, class Mode, class T>
void UpdateScheduler::DoAdd(const Ref<Element>& elm, Sources& sources, Mode mode, T interval) {
    if (!elm) {
        return;
    }
    const auto index = static_cast<std::size_t>(mode);
    if (index >= sources.size()) {
        throw InvalidOperationException("Unsupported time mode.");
    }
    sources[index].isInUse = true;

    const Weak<Object> element = elm.AsObject();
    if (const auto removal = std::ranges::find(_elementsToRemove, element); removal != _elementsToRemove.end()) {
        _elementsToRemove.erase(removal);
    }
    _elementsToAdd.Set({element, Make<UpdateableHandler<Element, T>>(elm, sources[index], interval)});
    _dirty = true;
}

void UpdateScheduler::Add(const Ref<IUpdateable>& elm, UpdateableTimeMode mode, float interval) {
    DoAdd(elm, _floatSources, mode, interval);
}

void UpdateScheduler::Add(const Ref<IDeltaUpdateable<>>& elm, UpdateableTimeMode mode, float interval) {
    DoAdd(elm, _floatSources, mode, interval);
}

void UpdateScheduler::Add(const Ref<IDeltaUpdateable<int>>& elm, UpdateableTimeIntMode mode, int interval) {
    DoAdd(elm, _intSources, mode, interval);
}

void UpdateScheduler::DoRemove(const Weak<Object>& element) {
    if (element.Identity()) {
        _elementsToRemove.push_back(element);
        _elementsToAdd.Remove(element);
        _dirty = true;
    }
}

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
    const Registry additions = std::exchange(_elementsToAdd, {});
    for (const Weak<Object>& element : std::exchange(_elementsToRemove, {})) {
        _elements.Remove(element);
    }
    for (const Registry::Slot& slot : additions.Slots()) {
        if (slot.handler) {
            _elements.Set(slot);
        }
    }
}

void UpdateScheduler::UpdateSources(float scaledDelta, float unscaledDelta) {
    // The wall clocks read universal time: local time would hand every element one step of an hour, forward or
    // back, when daylight saving begins or ends.
    const std::int64_t now = DateTime::UtcNow().SinceEpoch.Ticks;

    auto& [scaled, unscaled, real] = _floatSources;
    scaled.value = scaledDelta;
    unscaled.value = unscaledDelta;
    real.value = static_cast<float>(TimeSpan{real.Advance(now)}.TotalSeconds());

    auto& [ticks, scaledMillis, unscaledMillis, realMillis] = _intSources;
    ticks.value = Saturate(ticks.Advance(now));
    scaledMillis.value = ToNearestMillisecond(scaledDelta);
    unscaledMillis.value = ToNearestMillisecond(unscaledDelta);
    realMillis.value = Saturate(realMillis.Advance(now / TimeSpan::TicksPerMillisecond));
}

void UpdateScheduler::Update(float scaledDt, float unscaledDt) {
    Synchronize();
    _exceptions.clear();
    UpdateSources(scaledDt, unscaledDt);
    for (const Registry::Slot& slot : _elements.Slots()) {
        if (!slot.element) {
            // A free slot, or an element that was destroyed without being removed.
            DoRemove(slot.element);
            continue;
        }
        try {
            slot.handler->Update();
        } catch (const std::exception&) {
            _exceptions.push_back(std::current_exception());
        }
    }
    CompoundException::Trigger(_exceptions);
    Synchronize();
}

} // namespace Tessaro::Utils
