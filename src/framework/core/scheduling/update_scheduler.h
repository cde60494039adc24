#pragma once

#include "engine/core/ordered_map.h"
#include "framework/core/scheduling/i_update_scheduler.h"

#include <exception>

namespace Tessaro::Utils {

/// The scheduler itself, stepped by its owner. A frame in which nothing is added, removed or thrown allocates nothing.
class UpdateScheduler final : public Velder::Object, public IUpdateScheduler {
public:
    using IUpdateScheduler::Add;

    void Add(const Velder::Ref<IUpdateable>& elm, UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled,
             float interval = 0) override;
    void Remove(const Velder::Ref<IUpdateable>& elm) override { DoRemove(elm.AsObject()); }
    bool Contains(const Velder::Ref<IUpdateable>& elm) const override { return DoContains(elm.AsObject()); }

    void Add(const Velder::Ref<IDeltaUpdateable<>>& elm, UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled,
             float interval = 0) override;
    void Remove(const Velder::Ref<IDeltaUpdateable<>>& elm) override { DoRemove(elm.AsObject()); }
    bool Contains(const Velder::Ref<IDeltaUpdateable<>>& elm) const override { return DoContains(elm.AsObject()); }

    void Add(const Velder::Ref<IDeltaUpdateable<int>>& elm,
             UpdateableTimeIntMode mode = UpdateableTimeIntMode::GameTimeUnscaled, int interval = 0) override;
    void Remove(const Velder::Ref<IDeltaUpdateable<int>>& elm) override { DoRemove(elm.AsObject()); }
    bool Contains(const Velder::Ref<IDeltaUpdateable<int>>& elm) const override { return DoContains(elm.AsObject()); }

    /// Runs one pass. What the elements throw is reported together, after all have run.
    void Update(float scaledDt, float unscaledDt);

private:
    /// Calls one element when its timer says so, with the elapsed time of its clock.
    class IUpdateableHandler;
    template <class T>
    class UpdateableHandler;
    template <class T>
    class DeltaUpdateableHandler;

    /// Says in each frame whether its element is due, and with what elapsed time.
    template <class T>
    class IUpdateableTimer;
    template <class T>
    class ContinuousTimer;
    class FixedFloatTimer;
    class FixedIntTimer;

    /// This frame's elapsed time on one clock, shared by all of that clock's handlers.
    template <class T>
    class IDeltaTimeSource;
    class ScaledDeltaTimeSource;
    class UnscaledDeltaTimeSource;
    class RealDeltaTimeSource;
    class TicksDeltaTimeSource;
    class ScaledMillisDeltaTimeSource;
    class UnscaledMillisDeltaTimeSource;
    class RealMillisDeltaTimeSource;

    /// Handlers in calling order. A new element takes the slot that was freed last.
    class Registry {
    public:
        struct Slot {
            Velder::Weak<Velder::Object> element;
            Velder::Ref<IUpdateableHandler> handler;
        };

        const std::vector<Slot>& Slots() const { return _slots; }
        bool Contains(const Velder::Weak<Velder::Object>& element) const;
        void Set(Slot slot);
        void Remove(const Velder::Weak<Velder::Object>& element);

    private:
        std::vector<Slot> _slots;
        std::vector<std::size_t> _freeSlots;
    };

    /// The clock of a mode, made on its first use and kept from then on.
    Velder::Ref<IDeltaTimeSource<float>> GetSource(UpdateableTimeMode mode);
    Velder::Ref<IDeltaTimeSource<int>> GetSource(UpdateableTimeIntMode mode);
    static Velder::Ref<IDeltaTimeSource<float>> CreateSource(UpdateableTimeMode mode);
    static Velder::Ref<IDeltaTimeSource<int>> CreateSource(UpdateableTimeIntMode mode);
    /// Every frame for an interval of zero or less, else at that interval.
    static Velder::Ref<IUpdateableTimer<float>> CreateTimer(float interval);
    static Velder::Ref<IUpdateableTimer<int>> CreateTimer(int interval);

    void DoAdd(const Velder::Weak<Velder::Object>& element, Velder::Ref<IUpdateableHandler> handler);
    void DoRemove(const Velder::Weak<Velder::Object>& element);
    bool DoContains(const Velder::Weak<Velder::Object>& element) const;
    void Synchronize();

    Registry _elements;
    Registry _elementsToAdd;
    std::vector<Velder::Weak<Velder::Object>> _elementsToRemove;
    /// In the order in which they were made, which is the order in which they are updated.
    Velder::OrderedMap<UpdateableTimeMode, Velder::Ref<IDeltaTimeSource<float>>> _floatSources;
    Velder::OrderedMap<UpdateableTimeIntMode, Velder::Ref<IDeltaTimeSource<int>>> _intSources;
    bool _dirty = false;
    std::vector<std::exception_ptr> _exceptions;
};

} // namespace Tessaro::Utils
