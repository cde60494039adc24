#pragma once

#include "engine/core/object.h"
#include "framework/core/scheduling/updateable.h"

#include <vector>

namespace Tessaro::Utils {

/// Clocks that count seconds.
enum class UpdateableTimeMode { GameTimeScaled, GameTimeUnscaled, RealTime };
/// Clocks that count milliseconds, or for `Ticks` real time in units of 100 nanoseconds.
enum class UpdateableTimeIntMode { Ticks, GameTimeScaled, GameTimeUnscaled, RealTime };

/// Calls its elements in every frame, or at an interval when that is above zero, and keeps them alive meanwhile.
///
/// An object has one registration, whichever interface it was added by. Changes take effect between passes, so an
/// element that is removed during a pass is still called in it.
class IUpdateScheduler {
public:
    virtual ~IUpdateScheduler() = default;

    virtual void Add(const Velder::Ref<IUpdateable>& elm,
                     UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled, float interval = 0) = 0;
    virtual void Remove(const Velder::Ref<IUpdateable>& elm) = 0;
    virtual bool Contains(const Velder::Ref<IUpdateable>& elm) const = 0;

    virtual void Add(const Velder::Ref<IDeltaUpdateable<>>& elm,
                     UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled, float interval = 0) = 0;
    virtual void Remove(const Velder::Ref<IDeltaUpdateable<>>& elm) = 0;
    virtual bool Contains(const Velder::Ref<IDeltaUpdateable<>>& elm) const = 0;

    virtual void Add(const Velder::Ref<IDeltaUpdateable<int>>& elm,
                     UpdateableTimeIntMode mode = UpdateableTimeIntMode::GameTimeUnscaled, int interval = 0) = 0;
    virtual void Remove(const Velder::Ref<IDeltaUpdateable<int>>& elm) = 0;
    virtual bool Contains(const Velder::Ref<IDeltaUpdateable<int>>& elm) const = 0;

    // Short forms, on unscaled game time.
    void Add(const std::vector<Velder::Ref<IUpdateable>>& elements);
    void Add(const Velder::Ref<IUpdateable>& elm, float interval);
    void Add(const Velder::Ref<IDeltaUpdateable<>>& elm, float interval);
    void Add(const Velder::Ref<IDeltaUpdateable<int>>& elm, int interval);
    void AddFixed(const Velder::Ref<IUpdateable>& elm, double interval,
                  UpdateableTimeMode updateTimeMode = UpdateableTimeMode::GameTimeUnscaled);
};

} // namespace Tessaro::Utils
