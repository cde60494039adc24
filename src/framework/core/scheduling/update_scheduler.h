#pragma once

#include "framework/core/scheduling/i_update_scheduler.h"

#include <array>
#include <exception>
#include <optional>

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
    class IUpdateableHandler;
    template <class Element, class T>
    class UpdateableHandler;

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

    /// This frame's elapsed time on one clock, shared by all of that clock's handlers.
    template <class T>
    struct DeltaTimeSource {
        bool isInUse = false;
        T value = 0;
        /// For a wall clock, its previous reading.
        std::optional<std::int64_t> timestamp;

        std::int64_t Advance(std::int64_t now);
    };

    template <class Element, class Sources, class Mode, class T>
    void DoAdd(const Velder::Ref<Element>& elm, Sources& sources, Mode mode, T interval);
    void DoRemove(const Velder::Weak<Velder::Object>& element);
    bool DoContains(const Velder::Weak<Velder::Object>& element) const;
    void Synchronize();
    void UpdateSources(float scaledDelta, float unscaledDelta);

    Registry _elements;
    Registry _elementsToAdd;
    std::vector<Velder::Weak<Velder::Object>> _elementsToRemove;
    /// Indexed by mode.
    std::array<DeltaTimeSource<float>, 3> _floatSources;
    std::array<DeltaTimeSource<int>, 4> _intSources;
    bool _dirty = false;
    std::vector<std::exception_ptr> _exceptions;
};

} // namespace Tessaro::Utils
